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
  # main window: its creation, look-ups, flags and bars
  ${WS_CIF_DIR}/WsMainCIF.cpp
  # flash and animation windows
  ${WS_CIF_DIR}/WsAnimationCIF.cpp
  ${WS_CIF_DIR}/WsFlashCIF.cpp
  # simple window
  ${WS_CIF_DIR}/WsSimpleCIF.cpp
  # style sets, their items and manager
  ${WS_CIF_DIR}/StyleSet/WsStyleSetTypeCIF.cpp
  ${WS_CIF_DIR}/StyleSet/WsStyleSetCIF.cpp
  ${WS_CIF_DIR}/StyleSet/WsStyleSetManagerCIF.cpp
  ${WS_CIF_DIR}/StyleSet/WsStyleSetItemCIF.cpp
  # screen effects: overscroll, eased steps, effect handles and their elements
  ${WS_CIF_DIR}/WsEffectCIF.cpp
  # icon effects and their bitmaps
  ${WS_CIF_DIR}/Rsrc/WsRsrcSystemBitmapCIF.cpp
  ${WS_CIF_DIR}/WsVgEffectCIF.cpp
  ${WS_CIF_DIR}/WsVgEffectDacpCIF.cpp
  ${WS_CIF_DIR}/WsVgEffectZa5CIF.cpp
  # dialogs: the dialog and dialog-ex functions, and the Chinese input box test they use
  ${WS_CIF_DIR}/WsDialogCIF.cpp
  ${WS_CIF_DIR}/WsDialogExCIF.cpp
  ${WS_CIF_DIR}/WsEditChnCommonCIF.cpp
  # Chinese input front end: the selection box, its touches and the handwriting candidates;
  # the IME space, label window and container hooks; user phrases, input-mode and option
  # menus, full-screen editor
  ${WS_CIF_DIR}/WsEditChnBoxCIF.cpp
  ${WS_CIF_DIR}/WsEditChnSpaceCIF.cpp
  ${WS_CIF_DIR}/WsEditChnPhraseCIF.cpp
  # edit area: its creation, modes, limits, text, cursor, pages, blocks and popups
  ${WS_CIF_DIR}/WsEditAreaCIF.cpp
  # edit field, the functions of either editor with the saved input mode, older keypad stubs, line breaks
  ${WS_CIF_DIR}/WsEditFieldCIF.cpp
  ${WS_CIF_DIR}/WsEditCIF.cpp
  ${WS_CIF_DIR}/WsEditDeprecated.cpp
  ${WS_CIF_DIR}/WsEditSymbolPopupCIF.cpp
  # popup, message box, menu and menu box flat functions
  ${WS_CIF_DIR}/WsPopupCIF.cpp
  ${WS_CIF_DIR}/WsMessageBoxCIF.cpp
  ${WS_CIF_DIR}/WsMenuCIF.cpp
  ${WS_CIF_DIR}/WsMenuBoxCIF.cpp
  # flat functions of the simple controls (buttons, check boxes, radio buttons, spin boxes,
  # sliders, progress bars, scroll bars, tabs), labels, tool bars, the indicator and keypads
  ${WS_CIF_DIR}/WsButtonCIF.cpp
  ${WS_CIF_DIR}/WsCheckCIF.cpp
  ${WS_CIF_DIR}/WsRadioCIF.cpp
  ${WS_CIF_DIR}/WsSpinCIF.cpp
  ${WS_CIF_DIR}/WsSlideCIF.cpp
  ${WS_CIF_DIR}/WsProgressCIF.cpp
  ${WS_CIF_DIR}/WsScrollCIF.cpp
  ${WS_CIF_DIR}/WsTabCIF.cpp
  ${WS_CIF_DIR}/WsLabelCIF.cpp
  ${WS_CIF_DIR}/WsToolBarCIF.cpp
  ${WS_CIF_DIR}/WsIndicatorCIF.cpp
  ${WS_CIF_DIR}/WsKeypadCIF.cpp
  # extended and tree lists, time editor: their creation and item, look and value functions
  ${WS_CIF_DIR}/WsListExCIF.cpp
  ${WS_CIF_DIR}/WsEditTimeCIF.cpp
  # icon list, wheel list and combo box functions
  ${WS_CIF_DIR}/WsIconListCIF.cpp
  ${WS_CIF_DIR}/WsWheelListCIF.cpp
  ${WS_CIF_DIR}/WsComboBoxCIF.cpp
  # virtual edit and virtual edit pad functions
  ${WS_CIF_DIR}/WsVirtualEditCIF.cpp
  ${WS_CIF_DIR}/WsVirtualEditPadCIF.cpp
)
