# The GL check's test makes GL calls of its own, and builds one file as a
# release build would, where glCheck is the bare call.
target_sources(platform_JCGLCheck_display_test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GLCheckRelease.cpp)
target_link_libraries(platform_JCGLCheck_display_test PRIVATE PkgConfig::EPOXY)
