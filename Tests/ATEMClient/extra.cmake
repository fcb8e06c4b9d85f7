# The client tests drive the fake switcher library through the bridge's real loader.
target_link_libraries(${target} PRIVATE FakeSwitcherSDK)
target_compile_definitions(${target} PRIVATE
    "VELVORN_FAKE_SWITCHER_BUNDLE=\"$<TARGET_FILE_DIR:FakeSwitcherSDK>\"")
