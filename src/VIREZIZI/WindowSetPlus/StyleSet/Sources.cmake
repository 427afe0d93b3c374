# Style sets of the widget library (the sets, their items, the prime set,
# the generated pictures and the style-set file), compiled into
# virezizi_windowsetplus, whose CMakeLists includes this file, adds
# WS_STYLESET_SOURCES to its sources and links WS_STYLESET_LIBS (the image
# codec the base images are decoded with).
set(WS_STYLESET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CWsStyleSetItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CWsStyleSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CWsStyleSetImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CWsStyleSetFile.cpp)
set(WS_STYLESET_LIBS host_imgcodec system_filemgr)
