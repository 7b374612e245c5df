# The suites that run on Windows (under Wine in scripts/windows-test.sh):
# the core's, built from the same sources as on Linux, and the Windows
# platform layer's own. Left out: the cases that use Linux itself (the file
# registry, file modes, pipes standing in for device notifications, fork).
#
# Not yet run here, as they fail under Wine: test_records (a case hands
# localtime() a time before 1970, which Windows refuses), test_datamodule
# (expects '/' in folder texts), test_macros (file modes; a non-ASCII macro
# name), test_encoding (macro lists of seven macros come out with one),
# test_app (expects the Linux monitor's program name), test_ui (a non-ASCII
# macro name in "Create macro").
set(qv_tests ${CMAKE_CURRENT_SOURCE_DIR})

quorvane_add_test(test_registry ${qv_tests}/platform/registry/MemoryRegistryTest.cpp)
target_link_libraries(test_registry PRIVATE qv_platform)

quorvane_add_test(test_localisation
  ${qv_tests}/localisation/BuiltUiLocalTest.cpp
  ${qv_tests}/localisation/UiLocalFileTest.cpp
  ${qv_tests}/localisation/uiLanguageTest.cpp)
target_link_libraries(test_localisation PRIVATE qv_localisation qv_uilocal)
target_compile_definitions(test_localisation PRIVATE
  QUORVANE_UILOCAL_TOOL="$<TARGET_FILE:quorvane-uilocal>"
  QUORVANE_BUILT_UI_LOCAL="${QUORVANE_BIN_DIR}/ui.local")

quorvane_add_test(test_stream_store
  ${qv_tests}/profiles/uiProfileStreamTest.cpp
  ${qv_tests}/profiles/uiProfileEventsTest.cpp)
target_link_libraries(test_stream_store PRIVATE qv_profiles)

quorvane_add_test(test_hook
  ${qv_tests}/macros/HookLoadingTest.cpp
  ${qv_tests}/macros/HookRecorderTest.cpp)
target_link_libraries(test_hook PRIVATE qv_macros)

quorvane_add_test(test_device
  ${qv_tests}/device/uiHIDDataTest.cpp
  ${qv_tests}/device/uiHidDeviceReadThreadTest.cpp
  ${qv_tests}/device/uiStdCmdTest.cpp)
target_link_libraries(test_device PRIVATE qv_device)

quorvane_add_test(test_filter_driver
  ${qv_tests}/device/uiSTDCommandTest.cpp
  ${qv_tests}/device/STDCommandReadersTest.cpp
  ${qv_tests}/device/FilterDriverInstallTest.cpp)
target_link_libraries(test_filter_driver PRIVATE qv_device)

quorvane_add_test(test_keytables
  ${qv_tests}/device/KeyTablesTest.cpp
  ${qv_tests}/device/KeyTablesShortcutTest.cpp)
target_link_libraries(test_keytables PRIVATE qv_keytables)

quorvane_add_test(test_notifications
  ${qv_tests}/device/uiThreadTest.cpp
  ${qv_tests}/device/SystemMouseWorkerTest.cpp)
target_link_libraries(test_notifications PRIVATE qv_device)

quorvane_add_test(test_emulator
  ${qv_tests}/emulator/VirtualMouseDeviceTest.cpp
  ${qv_tests}/emulator/VirtualMouseFaultsTest.cpp
  ${qv_tests}/emulator/VirtualMouseFramesTest.cpp
  ${qv_tests}/emulator/VirtualMouseStateTest.cpp)
target_link_libraries(test_emulator PRIVATE qv_emulator)

quorvane_add_test(test_apply ${qv_tests}/app/ApplyServiceTest.cpp)
target_link_libraries(test_apply PRIVATE qv_app qv_emulator)
target_include_directories(test_apply PRIVATE ${qv_tests}/device)

quorvane_add_test(test_app_profiles
  ${qv_tests}/app/AppProfileRulesTest.cpp
  ${qv_tests}/app/AppProfileFollowerTest.cpp)
target_link_libraries(test_app_profiles PRIVATE qv_app)

add_subdirectory(windows)
