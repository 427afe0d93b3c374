// Tests of the source, sink and filter bases on small components built on
// each: buffers processed oldest first, one per buffer message (also after
// a pause), end of stream and marks on their way through a filter, a filter
// without a hook, the ports each kind makes and the kinds' port parameter
// checks.
#include <cstring>

#include "Harness.h"
#include "MediaTest.h"
#include "SVXBaseComp.h"
#include "chipkit/KitSerial.h"

namespace {

SVXCompRegInfo gBaseRow = {"OMX.zoze.test_base", nullptr, 29, 8192, 1, {17}};

struct TestHooks {
  int calls = 0;
  int eosAt = 0;  // the source marks its n-th buffer as the last
  std::vector<std::string> seen;
};
TestHooks* gHooks = nullptr;

OMX_ERRORTYPE SourceHook(OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE*, OMX_BUFFERHEADERTYPE* out) {
  ++gHooks->calls;
  out->pBuffer[0] = static_cast<OMX_U8>(gHooks->calls);
  out->nFilledLen = 1;
  out->nFlags = gHooks->calls == gHooks->eosAt ? OMX_BUFFERFLAG_EOS : 0;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SinkHook(OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE* in, OMX_BUFFERHEADERTYPE*) {
  ++gHooks->calls;
  gHooks->seen.push_back(std::to_string(in->pBuffer[0]));
  return OMX_ErrorNone;
}

// Copies the input into the output and returns both.
OMX_ERRORTYPE FilterHook(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in, OMX_BUFFERHEADERTYPE* out) {
  ++gHooks->calls;
  std::memcpy(out->pBuffer, in->pBuffer, in->nFilledLen);
  out->nFilledLen = in->nFilledLen;
  SVXRootEmptyBufferDone(h, in);
  SVXRootFillBufferDone(h, out);
  return OMX_ErrorNone;
}

enum class Kind { Source, Sink, Filter };

OMX_ERRORTYPE DestroyTest(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* c = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXSourceCompDestroy(h);  // the three bases free alike
  OMX_OSAL_Free(c->pComponentPrivate);
  c->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

// A component of the kind with `actual` buffers a port and the test's hook
// (none for the filter when `hook` is false).
OMX_HANDLETYPE Make(Kind kind, OMX_U32 actual, CallbackLog* log, bool hook = true) {
  static SVXCompSlot slot;
  slot.info = &gBaseRow;
  slot.roleCount = 1;
  slot.roles[0] = "test.base";
  slot.priority = 29;
  slot.stackSize = 8192;
  OMX_COMPONENTTYPE* comp =
      static_cast<OMX_COMPONENTTYPE*>(OMX_OSAL_Malloc(sizeof(OMX_COMPONENTTYPE)));
  size_t size = kind == Kind::Source ? sizeof(SVXSourcePrivate)
                : kind == Kind::Sink ? sizeof(SVXSinkPrivate)
                                     : sizeof(SVXFilterPrivate);
  SVXRootPrivate* p = static_cast<SVXRootPrivate*>(OMX_OSAL_Malloc(static_cast<OMX_U32>(size)));
  SVXRootSetInfo(&slot, p);
  comp->pComponentPrivate = p;
  OMX_ERRORTYPE err = kind == Kind::Source ? SVXSourceCompCreate(comp)
                      : kind == Kind::Sink ? SVXSinkCompCreate(comp)
                                           : SVXFilterCompCreate(comp);
  EXPECT_EQ(OMX_ErrorNone, err);
  for (OMX_U32 i = 0; i < p->sPortParam.nPorts; ++i) {
    p->pPorts[i]->sPortDef.nBufferCountActual = actual;
    p->pPorts[i]->sPortDef.nBufferSize = 16;
  }
  switch (kind) {
    case Kind::Source:
      static_cast<SVXSourcePrivate*>(p)->pBufferProc = SourceHook;
      break;
    case Kind::Sink:
      static_cast<SVXSinkPrivate*>(p)->pBufferProc = SinkHook;
      break;
    case Kind::Filter:
      if (hook) static_cast<SVXFilterPrivate*>(p)->pBufferProc = FilterHook;
      break;
  }
  comp->ComponentDeInit = DestroyTest;
  comp->SetCallbacks(comp, log->Callbacks(), log);
  return comp;
}

// Idle with `actual` buffers on every port (labelled "<port>.<n>"), then
// Executing.
std::vector<std::vector<OMX_BUFFERHEADERTYPE*>> Start(OMX_HANDLETYPE h, CallbackLog* log) {
  SVXRootPrivate* p = SVXRootPriv(h);
  OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
  std::vector<std::vector<OMX_BUFFERHEADERTYPE*>> bufs(p->sPortParam.nPorts);
  for (OMX_U32 port = 0; port < p->sPortParam.nPorts; ++port) {
    for (OMX_U32 n = 0; n < p->pPorts[port]->sPortDef.nBufferCountActual; ++n) {
      OMX_BUFFERHEADERTYPE* hdr = nullptr;
      EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &hdr, port, nullptr, 16));
      log->Label(hdr, std::to_string(port) + "." + std::to_string(n));
      bufs[port].push_back(hdr);
    }
  }
  OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
  log->Clear();
  return bufs;
}

// Back to Loaded, every buffer freed, the component destroyed.
void Stop(OMX_HANDLETYPE h, const std::vector<std::vector<OMX_BUFFERHEADERTYPE*>>& bufs) {
  OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
  OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
  for (OMX_U32 port = 0; port < bufs.size(); ++port)
    for (OMX_BUFFERHEADERTYPE* hdr : bufs[port]) OMX_FreeBuffer(h, port, hdr);
  OMX_STATETYPE s;
  OMX_GetState(h, &s);
  EXPECT_EQ(OMX_StateLoaded, s);
  OMX_COMP_(h)->ComponentDeInit(h);
  OMX_OSAL_Free(h);
}

TEST(BaseComp, SourceFillsBuffersOldestFirstUntilItsLast) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    TestHooks hooks;
    hooks.eosAt = 3;
    gHooks = &hooks;
    CallbackLog log;
    OMX_HANDLETYPE h = Make(Kind::Source, 3, &log);
    auto bufs = Start(h, &log);
    for (OMX_BUFFERHEADERTYPE* hdr : bufs[0]) EXPECT_EQ(OMX_ErrorNone, OMX_FillThisBuffer(h, hdr));
    EXPECT_EQ((Lines{"FillBufferDone(0.0)", "FillBufferDone(0.1)", "BufferFlag(0, 1)",
                     "FillBufferDone(0.2)"}),
              log.Lines());
    EXPECT_EQ(1, bufs[0][0]->pBuffer[0]);
    EXPECT_EQ(3, bufs[0][2]->pBuffer[0]);
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_EmptyThisBuffer(h, bufs[0][0]));
    Stop(h, bufs);
    ExpectNoLeaks(before);
  });
}

// Buffers queued in a pause: the resume consumes one; the other waits for
// the next buffer to arrive; the move to Idle returns what is left.
TEST(BaseComp, SinkResumesWithOneBufferAndDrainsAsBuffersArrive) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    TestHooks hooks;
    gHooks = &hooks;
    CallbackLog log;
    OMX_HANDLETYPE h = Make(Kind::Sink, 2, &log);
    auto bufs = Start(h, &log);
    bufs[0][0]->pBuffer[0] = 10;
    bufs[0][1]->pBuffer[0] = 11;
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StatePause, nullptr);
    OMX_EmptyThisBuffer(h, bufs[0][0]);
    OMX_EmptyThisBuffer(h, bufs[0][1]);
    EXPECT_EQ(0, hooks.calls);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    EXPECT_EQ((Lines{"10"}), hooks.seen);
    OMX_EmptyThisBuffer(h, bufs[0][0]);  // arrives: the older one goes
    EXPECT_EQ((Lines{"10", "11"}), hooks.seen);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    EXPECT_EQ((Lines{"CmdComplete(StateSet, Pause)", "CmdComplete(StateSet, Executing)",
                     "EmptyBufferDone(0.0)", "EmptyBufferDone(0.1)", "EmptyBufferDone(0.0)",
                     "CmdComplete(StateSet, Idle)"}),
              log.Lines());
    Stop(h, bufs);
    ExpectNoLeaks(before);
  });
}

// Input waits for output; time stamps and flags pass from input to output.
TEST(BaseComp, FilterPairsInputWithOutputWhenBothAreThere) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    TestHooks hooks;
    gHooks = &hooks;
    CallbackLog log;
    OMX_HANDLETYPE h = Make(Kind::Filter, 2, &log);
    auto bufs = Start(h, &log);
    OMX_BUFFERHEADERTYPE* in0 = bufs[0][0];
    OMX_BUFFERHEADERTYPE* in1 = bufs[0][1];
    OMX_BUFFERHEADERTYPE* out0 = bufs[1][0];
    in0->pBuffer[0] = 7;
    in0->nFilledLen = 1;
    in0->nTimeStamp = 40000;
    in0->nFlags = OMX_BUFFERFLAG_ENDOFFRAME;
    in1->pBuffer[0] = 8;
    in1->nFilledLen = 1;
    in1->nTimeStamp = 80000;
    in1->nFlags = OMX_BUFFERFLAG_EOS;
    OMX_EmptyThisBuffer(h, in0);
    OMX_EmptyThisBuffer(h, in1);
    EXPECT_EQ(Lines{}, log.Lines());
    OMX_FillThisBuffer(h, out0);
    EXPECT_EQ(7, out0->pBuffer[0]);
    EXPECT_EQ(40000, out0->nTimeStamp);
    EXPECT_EQ(OMX_BUFFERFLAG_ENDOFFRAME, out0->nFlags);
    OMX_FillThisBuffer(h, out0);
    EXPECT_EQ(8, out0->pBuffer[0]);
    EXPECT_EQ((Lines{"EmptyBufferDone(0.0)", "FillBufferDone(1.0)", "BufferFlag(1, 1)",
                     "EmptyBufferDone(0.1)", "FillBufferDone(1.0)"}),
              log.Lines());
    Stop(h, bufs);
    ExpectNoLeaks(before);
  });
}

// A mark for the next component rides on to the output buffer; a mark for
// the filter itself ends there with OMX_EventMark after the hook.
TEST(BaseComp, MarksPassThroughOrEndAtTheFilter) {
  RunInKernel([] {
    TestHooks hooks;
    gHooks = &hooks;
    CallbackLog log;
    OMX_HANDLETYPE h = Make(Kind::Filter, 1, &log);
    auto bufs = Start(h, &log);
    int next = 0;
    OMX_MARKTYPE onward = {&next, reinterpret_cast<OMX_PTR>(5)};
    OMX_SendCommand(h, OMX_CommandMarkBuffer, 0, &onward);
    OMX_EmptyThisBuffer(h, bufs[0][0]);
    OMX_FillThisBuffer(h, bufs[1][0]);
    EXPECT_EQ(&next, bufs[1][0]->hMarkTargetComponent);
    EXPECT_EQ(reinterpret_cast<OMX_PTR>(5), bufs[1][0]->pMarkData);
    EXPECT_EQ(nullptr, bufs[0][0]->hMarkTargetComponent);
    bufs[1][0]->hMarkTargetComponent = nullptr;
    OMX_MARKTYPE here = {h, reinterpret_cast<OMX_PTR>(9)};
    OMX_SendCommand(h, OMX_CommandMarkBuffer, 0, &here);
    OMX_EmptyThisBuffer(h, bufs[0][0]);
    OMX_FillThisBuffer(h, bufs[1][0]);
    EXPECT_EQ(nullptr, bufs[1][0]->hMarkTargetComponent);
    EXPECT_EQ((Lines{"CmdComplete(MarkBuffer, 0)", "EmptyBufferDone(0.0)", "FillBufferDone(1.0)",
                     "CmdComplete(MarkBuffer, 0)", "EmptyBufferDone(0.0)", "FillBufferDone(1.0)",
                     "Mark(9)"}),
              log.Lines());
    Stop(h, bufs);
  });
}

// Without a hook of its own a filter answers each pair with a trace line
// and returns neither buffer; the move to Idle cannot return them either.
TEST(BaseComp, FilterWithoutHookKeepsItsPairs) {
  RunInKernel([] {
    TestHooks hooks;
    gHooks = &hooks;
    CallbackLog log;
    OMX_HANDLETYPE h = Make(Kind::Filter, 1, &log, false);
    auto bufs = Start(h, &log);
    OMX_OSAL_Set_TraceLevel(OMX_TRACE_ERROR);
    KitSerialClear();
    OMX_EmptyThisBuffer(h, bufs[0][0]);
    OMX_FillThisBuffer(h, bufs[1][0]);
    EXPECT_EQ(Lines{}, log.Lines());
    EXPECT_EQ(
        Lines{"\r\n [ FilterComp] Component has to provide a valid buffer processing function !!!! "
              "\r\n"},
        KitSerialLines());
    Stop(h, bufs);
  });
}

struct ParamCase {
  Kind kind;
  OMX_U32 port;
  OMX_STATETYPE state;
  OMX_ERRORTYPE get;
};

// Reading a port definition: only the source refuses an enabled port
// outside Loaded; an index past the ports is NoMore for a source and
// BadPortIndex for a filter; a sink answers its only port.
TEST(BaseComp, PortDefinitionReadsFollowTheKind) {
  const ParamCase cases[] = {
      {Kind::Source, 0, OMX_StateLoaded, OMX_ErrorNone},
      {Kind::Source, 0, OMX_StateIdle, OMX_ErrorIncorrectStateOperation},
      {Kind::Source, 1, OMX_StateLoaded, OMX_ErrorNoMore},
      {Kind::Sink, 0, OMX_StateIdle, OMX_ErrorNone},
      {Kind::Sink, 5, OMX_StateLoaded, OMX_ErrorNone},
      {Kind::Filter, 1, OMX_StateIdle, OMX_ErrorNone},
      {Kind::Filter, 2, OMX_StateLoaded, OMX_ErrorBadPortIndex},
  };
  RunInKernel([&] {
    KitCounts before = KitCountsNow();
    for (const ParamCase& c : cases) {
      TestHooks hooks;
      gHooks = &hooks;
      CallbackLog log;
      OMX_HANDLETYPE h = Make(c.kind, 1, &log);
      // Ports without buffers so that Idle is reached at once.
      SVXRootPrivate* p = SVXRootPriv(h);
      for (OMX_U32 i = 0; i < p->sPortParam.nPorts; ++i) p->pPorts[i]->sPortDef.bEnabled = OMX_TRUE;
      std::vector<std::vector<OMX_BUFFERHEADERTYPE*>> bufs;
      if (c.state == OMX_StateIdle) {
        bufs = Start(h, &log);
        OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
      }
      OMX_PARAM_PORTDEFINITIONTYPE def{};
      def.nSize = sizeof def;
      def.nPortIndex = c.port;
      EXPECT_EQ(c.get, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def))
          << static_cast<int>(c.kind) << " port " << c.port;
      if (c.get == OMX_ErrorNone) {
        EXPECT_EQ(16u, def.nBufferSize);
      }
      if (c.state == OMX_StateIdle) {
        Stop(h, bufs);
      } else {
        OMX_COMP_(h)->ComponentDeInit(h);
        OMX_OSAL_Free(h);
      }
    }
    ExpectNoLeaks(before);
  });
}

// The ports each base makes (audio domain, enabled, one buffer at least, the
// kind's buffer size), and writes of a port definition: an index past the
// ports is NoMore (BadPortIndex for a filter), an enabled port outside
// Loaded is refused, a Loaded one is taken whole.
TEST(BaseComp, PortTablesAndPortDefinitionWritesFollowTheKind) {
  struct PortRow {
    Kind kind;
    OMX_U32 port;
    OMX_DIRTYPE dir;
    OMX_U32 size;
  };
  const PortRow rows[] = {
      {Kind::Source, 0, OMX_DirOutput, 4096},
      {Kind::Sink, 0, OMX_DirInput, 4096},
      {Kind::Filter, 0, OMX_DirInput, 1024},
      {Kind::Filter, 1, OMX_DirOutput, 1024},
  };
  struct WriteCase {
    Kind kind;
    OMX_U32 port;
    bool idle;
    OMX_ERRORTYPE set;
  };
  const WriteCase writes[] = {
      {Kind::Source, 1, false, OMX_ErrorNoMore},
      {Kind::Sink, 1, false, OMX_ErrorNoMore},
      {Kind::Filter, 2, false, OMX_ErrorBadPortIndex},
      {Kind::Source, 0, true, OMX_ErrorIncorrectStateOperation},
      {Kind::Sink, 0, true, OMX_ErrorIncorrectStateOperation},
      {Kind::Filter, 1, true, OMX_ErrorIncorrectStateOperation},
      {Kind::Filter, 1, false, OMX_ErrorNone},
  };
  RunInKernel([&] {
    KitCounts before = KitCountsNow();
    for (const PortRow& r : rows) {
      TestHooks hooks;
      gHooks = &hooks;
      CallbackLog log;
      OMX_HANDLETYPE h = Make(r.kind, 1, &log);
      // The port values as the base's own initialisation sets them.
      r.kind == Kind::Source ? SVXSourceCompPrivateInit(h)
      : r.kind == Kind::Sink ? SVXSinkCompPrivateInit(h)
                             : SVXFilterCompPrivateInit(h);
      const OMX_PARAM_PORTDEFINITIONTYPE& def = SVXRootPriv(h)->pPorts[r.port]->sPortDef;
      EXPECT_EQ(r.port, def.nPortIndex);
      EXPECT_EQ(r.dir, def.eDir);
      EXPECT_EQ(OMX_PortDomainAudio, def.eDomain);
      EXPECT_EQ(OMX_TRUE, def.bEnabled);
      EXPECT_EQ(1u, def.nBufferCountMin);
      EXPECT_EQ(r.size, def.nBufferSize) << static_cast<int>(r.kind) << " port " << r.port;
      OMX_COMP_(h)->ComponentDeInit(h);
      OMX_OSAL_Free(h);
    }
    for (const WriteCase& c : writes) {
      TestHooks hooks;
      gHooks = &hooks;
      CallbackLog log;
      OMX_HANDLETYPE h = Make(c.kind, 1, &log);
      std::vector<std::vector<OMX_BUFFERHEADERTYPE*>> bufs;
      if (c.idle) {
        bufs = Start(h, &log);
        OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
      }
      OMX_PARAM_PORTDEFINITIONTYPE def{};
      def.nSize = sizeof def;
      def.nPortIndex = c.port;
      def.bEnabled = OMX_TRUE;
      def.nBufferSize = 512;
      EXPECT_EQ(c.set, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def))
          << static_cast<int>(c.kind) << " port " << c.port;
      SVXRootPrivate* p = SVXRootPriv(h);
      const OMX_U32 kept = c.port < p->sPortParam.nPorts ? c.port : 0;
      EXPECT_EQ(c.set == OMX_ErrorNone ? 512u : 16u, p->pPorts[kept]->sPortDef.nBufferSize);
      if (c.idle) {
        Stop(h, bufs);
      } else {
        OMX_COMP_(h)->ComponentDeInit(h);
        OMX_OSAL_Free(h);
      }
    }
    ExpectNoLeaks(before);
  });
}

TEST(BaseComp, PortsAndSuppliersAsTheBasesMakeThem) {
  RunInKernel([] {
    TestHooks hooks;
    gHooks = &hooks;
    CallbackLog log;
    OMX_HANDLETYPE f = Make(Kind::Filter, 1, &log);
    SVXRootPrivate* p = SVXRootPriv(f);
    EXPECT_EQ(2u, p->sPortParam.nPorts);
    EXPECT_EQ(OMX_DirInput, p->pPorts[0]->sPortDef.eDir);
    EXPECT_EQ(OMX_DirOutput, p->pPorts[1]->sPortDef.eDir);
    EXPECT_EQ(1u, p->pPorts[1]->sPortDef.nBufferCountMin);
    OMX_PARAM_BUFFERSUPPLIERTYPE s = {sizeof s, {}, 1, OMX_BufferSupplyOutput};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(f, OMX_IndexParamCompBufferSupplier, &s));
    s.eBufferSupplier = OMX_BufferSupplyUnspecified;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(f, OMX_IndexParamCompBufferSupplier, &s));
    EXPECT_EQ(OMX_BufferSupplyOutput, s.eBufferSupplier);
    s.nPortIndex = 2;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_GetParameter(f, OMX_IndexParamCompBufferSupplier, &s));
    OMX_PRIORITYMGMTTYPE prio{};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(f, OMX_IndexParamPriorityMgmt, &prio));  // the root's
    OMX_PARAM_PORTDEFINITIONTYPE def{};
    def.nPortIndex = 0;
    OMX_GetParameter(f, OMX_IndexParamPortDefinition, &def);
    def.nBufferSize = 2048;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(f, OMX_IndexParamPortDefinition, &def));
    EXPECT_EQ(2048u, p->pPorts[0]->sPortDef.nBufferSize);
    OMX_COMP_(f)->ComponentDeInit(f);
    OMX_OSAL_Free(f);
  });
}

}  // namespace
