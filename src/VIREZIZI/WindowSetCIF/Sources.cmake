# The widget set's flat function interface: the widget-set component with its
# function table, the flat-function frame, the library-level functions, the
# functions of absent widgets, the event handler, and the flat functions of
# each widget family. They are compiled into the widget library
# (virezizi_windowsetplus), whose component fills its table with them and
# whose widgets they call.
set(WS_CIF_DIR ${CMAKE_CURRENT_LIST_DIR})
set(WS_CIF_SOURCES
  # widget-set component: the component and its function table, the flat-function frame,
  # the library-level flat functions, the flat functions of absent widgets and the widget
  # set's event handler
  ${WS_CIF_DIR}/WsComponent.cpp
  ${WS_CIF_DIR}/WsFunctionFrame.cpp
  ${WS_CIF_DIR}/WsWinSetFunction.cpp
  ${WS_CIF_DIR}/WsDummyFunctions.cpp
  ${WS_CIF_DIR}/WsEventHandler.cpp
)
