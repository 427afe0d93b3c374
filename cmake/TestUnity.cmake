# Unity build of the test targets (HANDSET_TEST_UNITY_BATCH > 0, on in the
# ci preset), included by the root CMakeLists.txt with the list of the
# targets under tests/. Each target's C++ sources are compiled in batches of
# HANDSET_TEST_UNITY_BATCH, one translation unit per batch, so the system
# headers a batch's sources include are parsed once and the code GoogleTest's
# macros and the standard templates instantiate is generated once per batch
# instead of once per source.
#
# Sources in one batch share their file-local names (anonymous namespaces,
# static functions) and their headers. The sources listed below reuse such
# a name of another source of their binary, or include headers that cannot
# be included together with another source's: each is compiled on its own,
# as in the other builds. A new test source that clashes in the same way
# fails only this build (the compiler names both definitions): give it
# names of its own, or add it here.

include_guard(GLOBAL)

set(HANDSET_TEST_OWN_UNIT
    tests/AppSvc/ContactSvc/CtQueryUtilTest.cpp
    tests/Multimedia/PngDecoderTest.cpp
    tests/Reference/arm/eq8/Eq8Test.cpp
    tests/RsrcMgr/RsrcFormWindowTest.cpp
    tests/System/DevMgr/ARM/MmuPagingTest.cpp
    tests/System/DllMgr/DllDifTest.cpp
    tests/System/DllMgr/DllFileModuleTest.cpp
    tests/System/DllMgr/DllLdtTest.cpp
    tests/System/DllMgr/DllLoadTest.cpp
    tests/System/DllMgr/DllSignatureTest.cpp
    tests/System/EventMgr/EmMoreTest.cpp
    tests/System/EventMgr/EmReentryTest.cpp
    tests/System/EventMgr/EmSendTest.cpp
    tests/System/EventMgr/WmEventPrinterTest.cpp
    tests/System/FileMgr/FmKelda4/FmConcreteWriteTest.cpp
    tests/System/FileMgr/FmKelda4/FmKelda4CardRemovalTest.cpp
    tests/System/FileMgr/FmKelda4/FmKelda4CardTest.cpp
    tests/System/FileMgr/FmKelda4/FmKelda4MainVolumeTest.cpp
    tests/System/FileMgr/FmKelda4/FmKelda4QuotaPortTest.cpp
    tests/System/FileMgr/FmPacketTest.cpp
    tests/System/FileMgr/FmStorageCtlTest.cpp
    tests/System/FileMgr/KELDA4/Kelda4FormatTest.cpp
    tests/System/FileMgr/KELDA4/Kelda4FuzzTest.cpp
    tests/System/FileMgr/KELDA4/Kelda4OpenTest.cpp
    tests/System/FileMgr/KELDA4/Kelda4PowerCutTest.cpp
    tests/System/FileMgr/LFS/LfsDamageTest.cpp
    tests/System/MemMgr/MemLockTest.cpp
    tests/System/MemMgr/MemSegZoneTest.cpp
    tests/System/StartUp/StartUpTest.cpp
    tests/VIREZIZI/WindowCoreCIF/WmFlatInterfaceTest.cpp
    tests/VIREZIZI/WindowCoreCIF/WmInputStreamTest.cpp
    tests/VIREZIZI/WindowCoreCIF/WmRotationTest.cpp
    tests/VIREZIZI/WindowCorePlus/Window/WmShowTest.cpp
    tests/VIREZIZI/support/WsTestRigProcs.cpp
    tests/host/platform/graphics/WmGrpWidgetTest.cpp
    tests/host/platform/graphics/WmTextObjTest.cpp
    tests/host/hw/kernel/KnRunTest.cpp
    tests/host/hw/nand/NandImageLazyTest.cpp
    tests/src/comp/ImageCompTest.cpp
)

# Targets compiled source by source all the same (none at present).
set(HANDSET_TEST_NO_UNITY "")

function(handset_test_unity targets)
  set(own "")
  foreach(f IN LISTS HANDSET_TEST_OWN_UNIT)
    list(APPEND own ${CMAKE_SOURCE_DIR}/${f})
  endforeach()
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR t IN_LIST HANDSET_TEST_NO_UNITY)
      continue()
    endif()
    set_target_properties(${t} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${HANDSET_TEST_UNITY_BATCH})
    get_target_property(sources ${t} SOURCES)
    get_target_property(dir ${t} SOURCE_DIR)
    foreach(s IN LISTS sources)
      get_filename_component(path ${s} ABSOLUTE BASE_DIR ${dir})
      if(path IN_LIST own)
        set_source_files_properties(${path} TARGET_DIRECTORY ${t}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
