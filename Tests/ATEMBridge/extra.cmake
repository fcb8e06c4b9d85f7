# The bridge tests drive the fake switcher library through the real loader.
target_link_libraries(${target} PRIVATE FakeSwitcherSDK)
target_compile_definitions(${target} PRIVATE
    "VELVORN_FAKE_SWITCHER_BUNDLE=\"$<TARGET_FILE_DIR:FakeSwitcherSDK>\"")
# Each of these keeps its own failure text under the same name.
velvorn_compile_alone(${target} MediaPoolTests.cpp MultiviewTests.cpp StreamingTests.cpp SuperSourceTests.cpp)
