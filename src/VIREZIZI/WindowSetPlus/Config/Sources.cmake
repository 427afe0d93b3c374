# Shape, colour and font configuration and the module-0 layout forms of the
# widget library, compiled into virezizi_windowsetplus (whose CMakeLists
# includes this file and adds WS_CONFIG_SOURCES to its sources).
#
# Generated at build time from data/WindowSet:
#   wsconfig: Shapes, SubShapes, Colors, Fonts (.wscfg.txt) -> WsConfigIds.h
#             (the id enums) and WsConfigTables.cpp (the rows)
#   rsrcc:    SystemForms.frm.txt -> WsSystemForms.cpp (SystemForm240x320,
#             SystemForm320x240, SystemRInt240x320, SystemRInt320x240)
# WS_CONFIG_INCLUDE_DIRS names the folders of WsConfig.h and of the
# generated header, for the library's PUBLIC include directories.
set(WS_CONFIG_SRC_DIR ${CMAKE_CURRENT_LIST_DIR})
set(WS_CONFIG_DATA_DIR ${PROJECT_SOURCE_DIR}/data/WindowSet)
set(WS_CONFIG_GEN_DIR ${CMAKE_CURRENT_BINARY_DIR}/Config)
set(WS_CONFIG_DATA_FILES
  ${WS_CONFIG_DATA_DIR}/Shapes.wscfg.txt
  ${WS_CONFIG_DATA_DIR}/SubShapes.wscfg.txt
  ${WS_CONFIG_DATA_DIR}/Colors.wscfg.txt
  ${WS_CONFIG_DATA_DIR}/Fonts.wscfg.txt)

add_custom_command(
  OUTPUT ${WS_CONFIG_GEN_DIR}/WsConfigIds.h ${WS_CONFIG_GEN_DIR}/WsConfigTables.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WS_CONFIG_GEN_DIR}
  COMMAND wsconfig ${WS_CONFIG_GEN_DIR}/WsConfigIds.h ${WS_CONFIG_GEN_DIR}/WsConfigTables.cpp
          ${WS_CONFIG_DATA_FILES}
  DEPENDS wsconfig ${WS_CONFIG_DATA_FILES}
  COMMENT "Widget configuration tables"
  VERBATIM)

add_custom_command(
  OUTPUT ${WS_CONFIG_GEN_DIR}/WsSystemForms.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WS_CONFIG_GEN_DIR}
  COMMAND rsrcc file ${WS_CONFIG_DATA_DIR}/SystemForms.frm.txt ${WS_CONFIG_GEN_DIR}/WsSystemForms.cpp
  DEPENDS rsrcc ${WS_CONFIG_DATA_DIR}/SystemForms.frm.txt
  COMMENT "Module-0 layout forms of the widget library"
  VERBATIM)

set(WS_CONFIG_SOURCES
  ${WS_CONFIG_SRC_DIR}/WsShapeConfig.cpp
  ${WS_CONFIG_SRC_DIR}/WsSubShapeConfig.cpp
  ${WS_CONFIG_SRC_DIR}/WsColorConfig.cpp
  ${WS_CONFIG_SRC_DIR}/WsFontConfig.cpp
  ${WS_CONFIG_GEN_DIR}/WsConfigIds.h
  ${WS_CONFIG_GEN_DIR}/WsConfigTables.cpp
  ${WS_CONFIG_GEN_DIR}/WsSystemForms.cpp)
set(WS_CONFIG_INCLUDE_DIRS ${WS_CONFIG_SRC_DIR} ${WS_CONFIG_GEN_DIR})

