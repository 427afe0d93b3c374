// Tests of the OpenMAX core: the init count, the registry's names and roles
// with the role patterns, components got and freed by exact name with the
// instance table's order, limits and failing create functions, the tunnel
// set-up the core refuses, and the name look-up that a component's own
// thread makes while it is still being created.
//
// Components here are small stand-ins put into registry rows by the test
// (the table is writable), so that the core is tested on its own.
#include <cstring>

#include "Harness.h"
#include "MediaTest.h"
#include "OMX_Component.h"
#include "OMX_OSAL.h"
#include "SVXCore.h"
#include "chipkit/KitSerial.h"

namespace {

SVXCompRegInfo* Row(const char* name) {
  for (SVXCompRegInfo& row : cpInfo)
    if (std::strcmp(row.name, name) == 0) return &row;
  return nullptr;
}

int gDeInits = 0;
OMX_ERRORTYPE CountDeInit(OMX_HANDLETYPE) {
  ++gDeInits;
  return OMX_ErrorNone;
}

OMX_PTR gAppData = nullptr;
OMX_ERRORTYPE KeepCallbacks(OMX_HANDLETYPE, OMX_CALLBACKTYPE*, OMX_PTR app) {
  gAppData = app;
  return OMX_ErrorNone;
}

// A component that only counts its teardown.
OMX_ERRORTYPE PlainCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* c = static_cast<OMX_COMPONENTTYPE*>(h);
  c->ComponentDeInit = CountDeInit;
  c->SetCallbacks = KeepCallbacks;
  return OMX_ErrorNone;
}

// A create function that allocates, then fails: its teardown must free.
OMX_ERRORTYPE FreePrivate(OMX_HANDLETYPE h) {
  OMX_OSAL_Free(static_cast<OMX_COMPONENTTYPE*>(h)->pComponentPrivate);
  ++gDeInits;
  return OMX_ErrorNone;
}
OMX_ERRORTYPE FailingCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* c = static_cast<OMX_COMPONENTTYPE*>(h);
  c->pComponentPrivate = OMX_OSAL_Malloc(64);
  c->ComponentDeInit = FreePrivate;
  return OMX_ErrorInsufficientResources;
}
OMX_ERRORTYPE FailingEarlyCreate(OMX_HANDLETYPE) { return OMX_ErrorUndefined; }

// Looks itself up while the core is still creating it.
char gSeenName[OMX_MAX_STRINGNAME_SIZE];
OMX_ERRORTYPE gSeenResult = OMX_ErrorUndefined;
OMX_ERRORTYPE NameProbeCreate(OMX_HANDLETYPE h) {
  gSeenResult = SVXGetCompNameViaHandle(h, gSeenName);
  return PlainCreate(h);
}

OMX_U32 gTunnelPort = 0;
OMX_ERRORTYPE RecordTunnel(OMX_HANDLETYPE, OMX_U32 port, OMX_HANDLETYPE peer, OMX_U32,
                           OMX_TUNNELSETUPTYPE* setup) {
  gTunnelPort = port;
  return peer == nullptr && setup == nullptr ? OMX_ErrorNone : OMX_ErrorUndefined;
}
OMX_ERRORTYPE TunnelCreate(OMX_HANDLETYPE h) {
  static_cast<OMX_COMPONENTTYPE*>(h)->ComponentTunnelRequest = RecordTunnel;
  return PlainCreate(h);
}

const char kWriter[] = "OMX.zoze.image_writer";

TEST(OmxCore, InitCountPairsInitWithDeinit) {
  RunInKernel([] {
    Row(kWriter)->create = PlainCreate;
    OMX_HANDLETYPE h = nullptr;
    EXPECT_EQ(OMX_ErrorComponentNotFound, OMX_GetHandle(&h, const_cast<char*>(kWriter), nullptr,
                                                        nullptr));  // never initialised
    EXPECT_EQ(OMX_ErrorNone, OMX_Init());
    EXPECT_EQ(OMX_ErrorNone, OMX_Init());
    EXPECT_EQ(SVX_REGISTRY_ROWS, gCoreInfo.compCount);
    EXPECT_EQ(OMX_ErrorNone, OMX_Deinit());
    EXPECT_EQ(1u, gCoreInfo.initCount);
    EXPECT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>(kWriter), nullptr, nullptr));
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    EXPECT_EQ(OMX_ErrorNone, OMX_Deinit());
    EXPECT_EQ(0u, gCoreInfo.initCount);
    EXPECT_EQ(OMX_ErrorNone, OMX_Deinit());
    EXPECT_EQ(0u, gCoreInfo.initCount);
  });
}

// Shutting down with a live component only warns, once; the instance
// stays where it is.
TEST(OmxCore, DeinitWithLiveComponentsWarnsOnce) {
  RunInKernel([] {
    Row(kWriter)->create = PlainCreate;
    Row("OMX.zoze.camera")->create = PlainCreate;
    OMX_Init();
    OMX_HANDLETYPE a = nullptr, b = nullptr;
    OMX_GetHandle(&a, const_cast<char*>(kWriter), nullptr, nullptr);
    OMX_GetHandle(&b, const_cast<char*>("OMX.zoze.camera"), nullptr, nullptr);
    OMX_OSAL_Set_TraceLevel(OMX_TRACE_WARNING);
    KitSerialClear();
    OMX_Deinit();
    EXPECT_EQ(Lines{"\r\n OMX_Deinit: Not all components are released ! \r\n"}, KitSerialLines());
    OMX_Init();
    OMX_FreeHandle(a);  // no longer an instance after the new init: nothing happens
    EXPECT_EQ(0, gDeInits);
    OMX_OSAL_Free(a);
    OMX_OSAL_Free(b);
  });
}

TEST(OmxCore, NamesEnumerateInRegistryOrder) {
  RunInKernel([] {
    OMX_Init();
    char name[OMX_MAX_STRINGNAME_SIZE];
    EXPECT_EQ(OMX_ErrorNone, OMX_ComponentNameEnum(name, sizeof name, 0));
    EXPECT_STREQ("OMX.zoze.video_decoder", name);
    EXPECT_EQ(OMX_ErrorNone, OMX_ComponentNameEnum(name, sizeof name, 29));
    EXPECT_STREQ("OMX.zoze.audio_writer.mp3", name);
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(OMX_ErrorNoMore, OMX_ComponentNameEnum(name, sizeof name, 30));
    EXPECT_EQ(std::string(sizeof name, '\0'), std::string(name, sizeof name));
    char small[64];
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_ComponentNameEnum(small, sizeof small, 0));
  });
}

struct RoleCase {
  const char* role;
  Lines components;
};

TEST(OmxCore, RolePatternsFindEachComponentOnce) {
  const RoleCase cases[] = {
      {"audio_reader.binary",
       {"OMX.zoze.audio_reader.mp3", "OMX.zoze.audio_reader.wav", "OMX.zoze.audio_reader.amr",
        "OMX.zoze.audio_reader.polyringer", "OMX.zoze.audio_reader.aac"}},
      {"*.mp4",
       {"OMX.zoze.container_demuxer.mp4", "OMX.zoze.container_muxer.mp4",
        "OMX.zoze.container_demuxer.rtsp"}},
      {"audio_decoder.*", {"OMX.zoze.audio_decoder"}},
      {"clock.binary", {"OMX.zoze.clock.binary"}},
      {"AUDIO_VT_ROLE", {}},
  };
  for (const RoleCase& c : cases) {
    OMX_U32 count = 0;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetComponentsOfRole(const_cast<char*>(c.role), &count, nullptr));
    EXPECT_EQ(c.components.size(), count) << c.role;
    std::vector<std::vector<OMX_U8>> store(count, std::vector<OMX_U8>(OMX_MAX_STRINGNAME_SIZE));
    std::vector<OMX_U8*> names;
    for (auto& s : store) names.push_back(s.data());
    EXPECT_EQ(OMX_ErrorNone,
              OMX_GetComponentsOfRole(const_cast<char*>(c.role), &count, names.data()));
    Lines got;
    for (OMX_U8* n : names) got.emplace_back(reinterpret_cast<char*>(n));
    EXPECT_EQ(c.components, got) << c.role;
  }
  OMX_U32 count = 0;
  EXPECT_EQ(OMX_ErrorBadParameter, OMX_GetComponentsOfRole(nullptr, &count, nullptr));
}

TEST(OmxCore, RolesOfAComponentAreCopiedUpToTheCallersCount) {
  OMX_U32 n = 0;
  EXPECT_EQ(OMX_ErrorNone,
            OMX_GetRolesOfComponent(const_cast<char*>("OMX.zoze.audio_decoder"), &n, nullptr));
  EXPECT_EQ(8u, n);
  OMX_U8 a[120], b[120];
  std::memset(b, 'z', sizeof b);
  OMX_U8* roles[2] = {a, b};
  n = 1;
  EXPECT_EQ(OMX_ErrorNone,
            OMX_GetRolesOfComponent(const_cast<char*>("OMX.zoze.audio_decoder"), &n, roles));
  EXPECT_STREQ("audio_decoder.mp3", reinterpret_cast<char*>(a));
  EXPECT_EQ('z', b[0]);  // beyond the caller's count: untouched
  n = 77;
  EXPECT_EQ(OMX_ErrorNone,
            OMX_GetRolesOfComponent(const_cast<char*>("OMX.zoze.audio_reader"), &n, nullptr));
  EXPECT_EQ(77u, n);  // no such row: nothing written
}

// Names compare exactly; a row of a component this image lacks is not
// found either.
TEST(OmxCore, HandlesAreFoundByExactName) {
  RunInKernel([] {
    Row(kWriter)->create = PlainCreate;
    Row("OMX.zoze.audio_reader.mp3")->create = nullptr;  // a row the image leaves empty
    OMX_Init();
    OMX_HANDLETYPE h = nullptr;
    const char* const names[] = {"OMX.zoze.audio_reader", "omx.zoze.image_writer",
                                 "OMX.zoze.image_writer2", "OMX.zoze.audio_reader.mp3"};
    for (const char* name : names)
      EXPECT_EQ(OMX_ErrorComponentNotFound,
                OMX_GetHandle(&h, const_cast<char*>(name), nullptr, nullptr))
          << name;
    EXPECT_EQ(nullptr, h);
    int app = 0;
    CallbackLog log;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>(kWriter), &app, log.Callbacks()));
    EXPECT_EQ(&app, gAppData);
    EXPECT_EQ(sizeof(OMX_COMPONENTTYPE), sizeof(*static_cast<OMX_COMPONENTTYPE*>(h)));
    OMX_FreeHandle(h);
    EXPECT_EQ(1, gDeInits);
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_FreeHandle(nullptr));
  });
}

// Freeing the middle of three instances moves the last into its place; the
// 129th live instance is refused; the slot is unloaded with its last one.
TEST(OmxCore, InstanceTableKeepsLiveHandlesDense) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    Row(kWriter)->create = PlainCreate;
    OMX_Init();
    SVXCompSlot& slot = gCoreInfo.slots[17];
    std::vector<OMX_HANDLETYPE> h(SVX_MAX_INSTANCES);
    for (OMX_HANDLETYPE& each : h)
      EXPECT_EQ(OMX_ErrorNone, OMX_GetHandle(&each, const_cast<char*>(kWriter), nullptr, nullptr));
    OMX_HANDLETYPE extra = nullptr;
    EXPECT_EQ(OMX_ErrorInsufficientResources,
              OMX_GetHandle(&extra, const_cast<char*>(kWriter), nullptr, nullptr));
    EXPECT_EQ(SVX_MAX_INSTANCES, slot.instanceCount);
    for (OMX_U32 i = SVX_MAX_INSTANCES - 1; i >= 3; --i) OMX_FreeHandle(h[i]);
    EXPECT_EQ(1u, slot.loaded);
    OMX_FreeHandle(h[1]);
    EXPECT_EQ(2u, slot.instanceCount);
    EXPECT_EQ(h[0], slot.handles[0]);
    EXPECT_EQ(h[2], slot.handles[1]);
    EXPECT_EQ(nullptr, slot.handles[2]);
    OMX_FreeHandle(h[0]);
    OMX_FreeHandle(h[2]);
    EXPECT_EQ(0u, slot.loaded);
    EXPECT_EQ(static_cast<int>(SVX_MAX_INSTANCES), gDeInits);
    OMX_FreeHandle(h[2]);  // freed already: not found, no error
    ExpectNoLeaks(before);
  });
}

// A failing create function leaves no instance: its teardown runs through
// OMX_FreeHandle and the caller's handle is not touched.
TEST(OmxCore, FailingCreateLeavesNoInstance) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    OMX_Init();
    OMX_HANDLETYPE h = reinterpret_cast<OMX_HANDLETYPE>(0x1234);
    Row(kWriter)->create = FailingCreate;
    gCoreInfo.slots[17].create = FailingCreate;
    EXPECT_EQ(OMX_ErrorInsufficientResources,
              OMX_GetHandle(&h, const_cast<char*>(kWriter), nullptr, nullptr));
    EXPECT_EQ(reinterpret_cast<OMX_HANDLETYPE>(0x1234), h);
    EXPECT_EQ(1, gDeInits);
    gCoreInfo.slots[17].create = FailingEarlyCreate;  // no teardown installed at all
    EXPECT_EQ(OMX_ErrorUndefined, OMX_GetHandle(&h, const_cast<char*>(kWriter), nullptr, nullptr));
    EXPECT_EQ(0u, gCoreInfo.slots[17].instanceCount);
    EXPECT_EQ(0u, gCoreInfo.slots[17].loaded);
    ExpectNoLeaks(before);
  });
}

TEST(OmxCore, CreateFunctionFindsItsOwnNameBeforeTheHandleIsCounted) {
  RunInKernel([] {
    Row(kWriter)->create = NameProbeCreate;
    OMX_Init();
    OMX_HANDLETYPE h = nullptr;
    OMX_GetHandle(&h, const_cast<char*>(kWriter), nullptr, nullptr);
    EXPECT_EQ(OMX_ErrorNone, gSeenResult);
    EXPECT_STREQ(kWriter, gSeenName);
    char name[OMX_MAX_STRINGNAME_SIZE];
    OMX_FreeHandle(h);
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(OMX_ErrorComponentNotFound, SVXGetCompNameViaHandle(h, name));
    EXPECT_EQ(std::string(sizeof name, '\0'), std::string(name, sizeof name));
  });
}

TEST(OmxCore, TunnelsAreRefusedAndTornDownOnOneSide) {
  RunInKernel([] {
    Row(kWriter)->create = TunnelCreate;
    OMX_Init();
    OMX_HANDLETYPE a = nullptr, b = nullptr;
    OMX_GetHandle(&a, const_cast<char*>(kWriter), nullptr, nullptr);
    OMX_GetHandle(&b, const_cast<char*>(kWriter), nullptr, nullptr);
    EXPECT_EQ(OMX_ErrorNotImplemented, OMX_SetupTunnel(a, 0, b, 1));
    EXPECT_EQ(OMX_ErrorNone, OMX_SetupTunnel(nullptr, 0, b, 3));
    EXPECT_EQ(3u, gTunnelPort);
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetupTunnel(nullptr, 0, nullptr, 0));
    OMX_FreeHandle(b);
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetupTunnel(a, 0, b, 1));
    OMX_FreeHandle(a);
  });
}

}  // namespace
