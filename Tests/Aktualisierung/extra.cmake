# The tests sign their own feeds.
target_link_libraries(${target} PRIVATE PkgConfig::SODIUM)
