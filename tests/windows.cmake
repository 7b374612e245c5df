# The suites that run on Windows (under Wine in scripts/windows-test.sh):
# the core's, built from the same sources as on Linux, and the Windows
# platform layer's own. Left out: the cases that use Linux itself (the file
# registry, file modes, pipes standing in for device notifications, fork).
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

quorvane_add_test(test_records
  ${qv_tests}/profiles/DayCountTest.cpp
  ${qv_tests}/profiles/FactorySettingsTest.cpp
  ${qv_tests}/profiles/FunctionTableTest.cpp
  ${qv_tests}/profiles/ProfileFactoryTest.cpp
  ${qv_tests}/profiles/RecordImageTest.cpp)
target_link_libraries(test_records PRIVATE qv_profiles)

quorvane_add_test(test_stream_store
  ${qv_tests}/profiles/uiProfileStreamTest.cpp
  ${qv_tests}/profiles/uiProfileEventsTest.cpp)
target_link_libraries(test_stream_store PRIVATE qv_profiles)

quorvane_add_test(test_datamodule
  ${qv_tests}/profiles/DMImportExportTest.cpp
  ${qv_tests}/profiles/DMRestoreTest.cpp
  ${qv_tests}/profiles/DMSwitchSaveTest.cpp)
target_link_libraries(test_datamodule PRIVATE qv_profiles)
target_include_directories(test_datamodule PRIVATE ${qv_tests}/profiles)

quorvane_add_test(test_macros
  ${qv_tests}/macros/MacroCheckTest.cpp
  ${qv_tests}/macros/MacroEditorTest.cpp
  ${qv_tests}/macros/MacroFilesTest.cpp
  ${qv_tests}/macros/MacroLibraryTest.cpp)
target_link_libraries(test_macros PRIVATE qv_macros)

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

quorvane_add_test(test_encoding
  ${qv_tests}/device/ProfileEncodingTest.cpp
  ${qv_tests}/device/ProfileEncodingFaultsTest.cpp
  ${qv_tests}/device/SlotReaderTest.cpp
  ${qv_tests}/device/SlotWriterTest.cpp)
target_link_libraries(test_encoding PRIVATE qv_device qv_emulator)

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

quorvane_add_test(test_app
  ${qv_tests}/app/BusCompanionLinkTest.cpp
  ${qv_tests}/app/OtherConfigTest.cpp
  ${qv_tests}/app/ProgramArgumentsTest.cpp)
target_link_libraries(test_app PRIVATE qv_app)
target_include_directories(test_app PRIVATE ${qv_tests}/platform)

quorvane_add_test(test_apply ${qv_tests}/app/ApplyServiceTest.cpp)
target_link_libraries(test_apply PRIVATE qv_app qv_emulator)
target_include_directories(test_apply PRIVATE ${qv_tests}/device)

quorvane_add_test(test_app_profiles
  ${qv_tests}/app/AppProfileRulesTest.cpp
  ${qv_tests}/app/AppProfileFollowerTest.cpp)
target_link_libraries(test_app_profiles PRIVATE qv_app)

quorvane_add_test(test_ui
  ${qv_tests}/ui/AppProfileMenuTest.cpp
  ${qv_tests}/ui/ButtonAssignmentTest.cpp
  ${qv_tests}/ui/ButtonTextsTest.cpp
  ${qv_tests}/ui/CommandTableTest.cpp
  ${qv_tests}/ui/CreateMacroRulesTest.cpp
  ${qv_tests}/ui/FunctionMenuTest.cpp
  ${qv_tests}/ui/KeyCaptureTest.cpp
  ${qv_tests}/ui/MacroHookRecordingTest.cpp
  ${qv_tests}/ui/MacroManagerEditTest.cpp
  ${qv_tests}/ui/MacroManagerListTest.cpp
  ${qv_tests}/ui/MacroRecordingTest.cpp
  ${qv_tests}/ui/MainWindowRulesTest.cpp
  ${qv_tests}/ui/MonitorRulesTest.cpp
  ${qv_tests}/ui/PerformancePageTest.cpp)
target_link_libraries(test_ui PRIVATE qv_ui qv_emulator)
target_compile_definitions(test_ui PRIVATE QUORVANE_UI_LOCAL="${QUORVANE_BIN_DIR}/ui.local")
target_include_directories(test_ui PRIVATE ${qv_tests}/macros)

add_subdirectory(windows)
