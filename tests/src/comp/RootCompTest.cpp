// Tests of the root component on a stand-in built directly on it, with the
// ports each test gives it: the move to Idle completed by the last buffer,
// the state table, Invalid, buffers freed at the wrong time, port disable
// and enable in Idle, the checks of the buffer calls, marks, flushes of
// every port, an allocation the heap refuses, the parameters and the
// tunnel request. Every test frees its component and checks that no task,
// queue, mutex or heap block is left.
#include <cstring>
#include <functional>

#include "Harness.h"
#include "MediaTest.h"
#include "SVXRootComp.h"
#include "chipkit/KitHeapDbg.h"
#include "chipkit/KitSerial.h"

namespace {

// One port as a test describes it. The fifth member has a default, so the tests write four values,
// as in {OMX_DirInput, 2, 100, true}, and get a minimum of one buffer. A disabled port holds
// nothing back: the move to Idle waits only for the actual count of each enabled port.
struct PortCfg {
  OMX_DIRTYPE dir;
  OMX_U32 actual;
  OMX_U32 size;
  bool enabled;
  OMX_U32 min = 1;
};

// Registry row shared by each component made here. Its name is what OMX_GetComponentVersion has to
// return in ParametersRolesAndVersion.
SVXCompRegInfo gRow = {"OMX.zoze.test_root", nullptr, 29, 8192, 1, {17}};

// A root component with the given ports, its callbacks going to `log`.
OMX_HANDLETYPE MakeComp(const std::vector<PortCfg>& ports, CallbackLog* log) {
  // Static because the component is handed the slot's address and lives on after this function
  // returns. Each call writes the same values, so two components alive together, as in the tunnel
  // test, can share it.
  static SVXCompSlot slot;
  slot.info = &gRow;
  slot.roleCount = 2;
  slot.roles[0] = "test.first";
  slot.roles[1] = "test.second";
  slot.priority = 29;
  slot.stackSize = 8192;
  OMX_COMPONENTTYPE* comp =
      static_cast<OMX_COMPONENTTYPE*>(OMX_OSAL_Malloc(sizeof(OMX_COMPONENTTYPE)));
  SVXRootPrivate* p = static_cast<SVXRootPrivate*>(OMX_OSAL_Malloc(sizeof(SVXRootPrivate)));
  // The order matters from here on. The private block gets its slot details and is hung on the
  // handle before SVXRootCompCreate, which receives nothing but the handle. SetCallbacks is called
  // through the handle's own function table, so it has to come after the create.
  SVXRootSetInfo(&slot, p);
  comp->pComponentPrivate = p;
  // EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and does not compile
  // in a function that returns a handle.
  EXPECT_EQ(OMX_ErrorNone, SVXRootCompCreate(comp));
  p->pPorts = static_cast<SVXRootPort**>(
      OMX_OSAL_Malloc(static_cast<OMX_U32>(ports.size() * sizeof(SVXRootPort*))));
  for (size_t i = 0; i < ports.size(); ++i) {
    // Only the definition fields below are written. The tests count on the others starting at
    // zero: pMarkData, for example, must read null after a mark that was dropped, though nothing
    // here sets it.
    SVXRootPort* port = static_cast<SVXRootPort*>(OMX_OSAL_Malloc(sizeof(SVXRootPort)));
    port->sPortDef.nSize = sizeof(OMX_PARAM_PORTDEFINITIONTYPE);
    port->sPortDef.nPortIndex = static_cast<OMX_U32>(i);
    port->sPortDef.eDir = ports[i].dir;
    port->sPortDef.nBufferCountActual = ports[i].actual;
    port->sPortDef.nBufferCountMin = ports[i].min;
    port->sPortDef.nBufferSize = ports[i].size;
    port->sPortDef.bEnabled = ports[i].enabled ? OMX_TRUE : OMX_FALSE;
    p->pPorts[i] = port;
  }
  // Set once all entries of pPorts are filled. This is the count FreeComp walks, and the bound
  // behind the bad port index checks: with three ports, index 3 is the first one refused.
  p->sPortParam.nPorts = static_cast<OMX_U32>(ports.size());
  // With a null log no callbacks are registered, yet the two tests that do this still send state
  // commands, so the component has to run without a client listening.
  if (log != nullptr) comp->SetCallbacks(comp, log->Callbacks(), log);
  return comp;
}

// Undoes MakeComp. ComponentDeInit comes first, while ports and private block still exist, and
// must leave both alone because they are read right after it. Then each block goes before the one
// that points to it: ports, their array, roles, private block, handle. Buffers are not freed here,
// so a test gives its own back first.
void FreeComp(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXRootPrivate* p = SVXRootPriv(h);
  comp->ComponentDeInit(h);
  for (OMX_U32 i = 0; i < p->sPortParam.nPorts; ++i) OMX_OSAL_Free(p->pPorts[i]);
  OMX_OSAL_Free(p->pPorts);
  SVXRootFreeRoles(p);
  OMX_OSAL_Free(p);
  OMX_OSAL_Free(comp);
}

// Starts from Invalid, so a query that fails without writing an answer also reads as Invalid and
// not as some usable state.
OMX_STATETYPE StateOf(OMX_HANDLETYPE h) {
  OMX_STATETYPE s = OMX_StateInvalid;
  OMX_GetState(h, &s);
  return s;
}

// Looks straight into the private block to see fields no OMX call returns. There is no range
// check: i must be below the number of ports given to MakeComp.
SVXRootPort* PortOf(OMX_HANDLETYPE h, OMX_U32 i) { return SVXRootPriv(h)->pPorts[i]; }

// Idle is reached with the last buffer of the last enabled port, Loaded
// with the last buffer freed; headers carry their port and ownership.
TEST(RootComp, BuffersCompleteTheMovesToIdleAndToLoaded) {
  RunInKernel([] {
    // Taken before anything is created and compared after FreeComp, so whatever the component
    // still holds at the end shows up as a difference.
    KitCounts before = KitCountsNow();
    CallbackLog log;
    OMX_HANDLETYPE h =
        MakeComp({{OMX_DirInput, 2, 100, true}, {OMX_DirOutput, 1, 64, false}}, &log);
    // Accepted at once but not completed: port 0 still needs two buffers. Port 1 is disabled and
    // is not waited for.
    EXPECT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    int app = 0;
    // Client memory, larger than the port's 100 bytes on purpose: nAllocLen must then report the
    // 128 that were passed, not the port's size. Being static, it must never be handed to the heap
    // when its header is freed.
    static OMX_U8 mine[128];
    OMX_BUFFERHEADERTYPE *used = nullptr, *allocated = nullptr;
    EXPECT_EQ(OMX_ErrorNone, OMX_UseBuffer(h, &used, 0, &app, 128, mine));
    // One buffer of two, so no event yet. The log is read straight after each call with no wait,
    // so the tests rely on the component's thread having handled the message by the time the call
    // returns.
    EXPECT_EQ(Lines{}, log.Lines());
    EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &allocated, 0, &app, 100));
    EXPECT_EQ(Lines{"CmdComplete(StateSet, Idle)"}, log.Lines());
    // The checks below dereference the header, so a null one has to end the test here.
    TASK_ASSERT(ASSERT_NE(nullptr, allocated));
    EXPECT_EQ(sizeof(OMX_BUFFERHEADERTYPE), allocated->nSize);
    EXPECT_EQ(mine, used->pBuffer);
    EXPECT_EQ(128u, used->nAllocLen);
    // pInputPortPrivate points to a word that tells who owns the data: 0 for memory brought by
    // OMX_UseBuffer, 1 for memory the component allocated itself.
    EXPECT_EQ(0u, *static_cast<OMX_U32*>(used->pInputPortPrivate));
    EXPECT_EQ(1u, *static_cast<OMX_U32*>(allocated->pInputPortPrivate));
    EXPECT_EQ(&app, allocated->pAppPrivate);
    EXPECT_EQ(0u, allocated->nInputPortIndex);
    // All 100 bytes of a buffer the component allocates must be zero when the client receives it.
    EXPECT_EQ(std::vector<OMX_U8>(100, 0),
              std::vector<OMX_U8>(allocated->pBuffer, allocated->pBuffer + 100));
    EXPECT_TRUE(PortOf(h, 0)->sPortDef.bPopulated);

    log.Clear();
    for (OMX_STATETYPE s : {OMX_StateExecuting, OMX_StatePause, OMX_StateExecuting, OMX_StateIdle})
      OMX_SendCommand(h, OMX_CommandStateSet, s, nullptr);
    // Leaving Idle mirrors entering it: the command only starts the move, and the state stays Idle
    // until both buffers are back. As the move is under way, the frees raise no PortUnpopulated
    // error, which the full log below confirms.
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeBuffer(h, 0, used));
    EXPECT_EQ(OMX_StateIdle, StateOf(h));
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeBuffer(h, 0, allocated));
    EXPECT_EQ((Lines{"CmdComplete(StateSet, Executing)", "CmdComplete(StateSet, Pause)",
                     "CmdComplete(StateSet, Executing)", "CmdComplete(StateSet, Idle)",
                     "CmdComplete(StateSet, Loaded)"}),
              log.Lines());
    EXPECT_FALSE(PortOf(h, 0)->sPortDef.bPopulated);
    FreeComp(h);
    ExpectNoLeaks(before);
  });
}

// One row of the state table: the command to `to` sent in state `from` must log exactly the one
// line `event` and leave the component in `after`. A refused move keeps `after` equal to `from`.
struct Transition {
  OMX_STATETYPE from;
  OMX_STATETYPE to;
  const char* event;
  OMX_STATETYPE after;
};

// Every state command from every state, on a component without ports (so
// that Idle and Loaded complete at once).
TEST(RootComp, StateTable) {
  const OMX_STATETYPE L = OMX_StateLoaded, I = OMX_StateIdle, E = OMX_StateExecuting,
                      P = OMX_StatePause, W = OMX_StateWaitForResources, X = OMX_StateInvalid;
  // Five starting states times six targets make 30 rows; Invalid as a starting state is covered by
  // the next test. A move to Invalid is the odd one: it is reported as an error and not as a
  // completion, yet the state does change.
  const Transition table[] = {
      {L, L, "Error(SameState, 0)", L},
      {L, I, "CmdComplete(StateSet, Idle)", I},
      {L, E, "Error(IncorrectStateTransition, 0)", L},
      {L, P, "Error(IncorrectStateTransition, 0)", L},
      {L, W, "CmdComplete(StateSet, WaitForResources)", W},
      {L, X, "Error(InvalidState, 0)", X},
      {I, L, "CmdComplete(StateSet, Loaded)", L},
      {I, I, "Error(SameState, 0)", I},
      {I, E, "CmdComplete(StateSet, Executing)", E},
      {I, P, "CmdComplete(StateSet, Pause)", P},
      {I, W, "Error(IncorrectStateTransition, 0)", I},
      {I, X, "Error(InvalidState, 0)", X},
      {E, L, "Error(IncorrectStateTransition, 0)", E},
      {E, I, "CmdComplete(StateSet, Idle)", I},
      {E, E, "Error(SameState, 0)", E},
      {E, P, "CmdComplete(StateSet, Pause)", P},
      {E, W, "Error(IncorrectStateTransition, 0)", E},
      {E, X, "Error(InvalidState, 0)", X},
      {P, L, "Error(IncorrectStateTransition, 0)", P},
      {P, I, "CmdComplete(StateSet, Idle)", I},
      {P, E, "CmdComplete(StateSet, Executing)", E},
      {P, P, "Error(SameState, 0)", P},
      {P, W, "Error(IncorrectStateTransition, 0)", P},
      {P, X, "Error(InvalidState, 0)", X},
      {W, L, "CmdComplete(StateSet, Loaded)", L},
      {W, I, "Error(IncorrectStateTransition, 0)", W},
      {W, E, "Error(IncorrectStateTransition, 0)", W},
      {W, P, "Error(IncorrectStateTransition, 0)", W},
      {W, W, "Error(SameState, 0)", W},
      {W, X, "Error(InvalidState, 0)", X},
  };
  RunInKernel([&] {
    KitCounts before = KitCountsNow();
    for (const Transition& t : table) {
      CallbackLog log;
      OMX_HANDLETYPE h = MakeComp({}, &log);
      // The legal way from Loaded to the starting state. Executing and Pause go through Idle,
      // giving {I, E} or {I, P}; WaitForResources is entered directly, giving {W}; Loaded needs no
      // step.
      std::vector<OMX_STATETYPE> path;
      if (t.from == I || t.from == E || t.from == P) path.push_back(I);
      if (t.from == E || t.from == P || t.from == W) path.push_back(t.from);
      for (OMX_STATETYPE s : path) OMX_SendCommand(h, OMX_CommandStateSet, s, nullptr);
      EXPECT_EQ(t.from, StateOf(h));
      // Drops the completions of the path, so that the row is compared with the tested command's
      // event alone.
      log.Clear();
      OMX_SendCommand(h, OMX_CommandStateSet, t.to, nullptr);
      EXPECT_EQ(Lines{t.event}, log.Lines())
          << OmxStateText(t.from) << " -> " << OmxStateText(t.to);
      EXPECT_EQ(t.after, StateOf(h)) << OmxStateText(t.from) << " -> " << OmxStateText(t.to);
      // Each row gets a fresh component, which is freed from whatever state the row ended in,
      // Invalid included.
      FreeComp(h);
    }
    ExpectNoLeaks(before);
  });
}

// Invalid refuses every command and every parameter; no message reaches
// the thread any more.
TEST(RootComp, InvalidStateRefusesEverything) {
  RunInKernel([] {
    CallbackLog log;
    OMX_HANDLETYPE h = MakeComp({{OMX_DirInput, 1, 16, true}}, &log);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateInvalid, nullptr);
    EXPECT_EQ(OMX_StateInvalid, StateOf(h));
    // Parameter 0 is a valid port here, and as a state it is Invalid itself, so the refusal comes
    // from the current state and not from a bad argument. The null mark data does not matter for
    // the same reason.
    for (OMX_COMMANDTYPE c : {OMX_CommandStateSet, OMX_CommandFlush, OMX_CommandPortDisable,
                              OMX_CommandPortEnable, OMX_CommandMarkBuffer})
      EXPECT_EQ(OMX_ErrorInvalidState, OMX_SendCommand(h, c, 0, nullptr));
    OMX_PRIORITYMGMTTYPE prio{};
    // Parameters are refused with a different code than commands: IncorrectStateOperation, not
    // InvalidState.
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation,
              OMX_GetParameter(h, OMX_IndexParamPriorityMgmt, &prio));
    // Still just the event of the move itself: the five refusals come back as return values and
    // raise no callback.
    EXPECT_EQ(Lines{"Error(InvalidState, 0)"}, log.Lines());
    FreeComp(h);
  });
}

// Freed while the component stays in Idle: each free reports the port
// unpopulated, and the last one still unpopulates it.
TEST(RootComp, BuffersFreedAtTheWrongTimeAreFreedAndReported) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    CallbackLog log;
    OMX_HANDLETYPE h = MakeComp({{OMX_DirOutput, 2, 32, true}}, &log);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_BUFFERHEADERTYPE *a = nullptr, *b = nullptr;
    OMX_AllocateBuffer(h, &a, 0, nullptr, 32);
    OMX_AllocateBuffer(h, &b, 0, nullptr, 32);
    // Both buffers are in, so the completed move to Idle is in the log; it is dropped to leave
    // only what the frees report.
    log.Clear();
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeBuffer(h, 0, a));
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeBuffer(h, 0, b));
    EXPECT_EQ((Lines{"Error(PortUnpopulated, 0)", "Error(PortUnpopulated, 0)"}), log.Lines());
    EXPECT_FALSE(PortOf(h, 0)->sPortDef.bPopulated);
    // The queue goes with the last buffer, not with the first.
    EXPECT_EQ(nullptr, PortOf(h, 0)->hBufferQueue);
    // The header b pointed to has already been freed, so the answer has to come from the port,
    // which holds no buffers.
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, OMX_FreeBuffer(h, 0, b));  // nothing left to free
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_FreeBuffer(h, 1, b));
    FreeComp(h);
    ExpectNoLeaks(before);
  });
}

// A client that gives up half way through populating takes its buffer back.
TEST(RootComp, PartlyPopulatedPortGivesItsBuffersBack) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    CallbackLog log;
    OMX_HANDLETYPE h = MakeComp({{OMX_DirInput, 3, 32, true}}, &log);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_BUFFERHEADERTYPE* a = nullptr;
    // One buffer of three: the component is still in Loaded with the move to Idle pending when it
    // is told to go back to Loaded.
    OMX_AllocateBuffer(h, &a, 0, nullptr, 32);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeBuffer(h, 0, a));
    EXPECT_EQ(0u, PortOf(h, 0)->nBufferCount);
    FreeComp(h);
    ExpectNoLeaks(before);
  });
}

// In Idle a disable completes once the client has freed the port's buffer,
// an enable once it has supplied it again.
TEST(RootComp, PortDisableAndEnableWaitForTheBuffersInIdle) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    CallbackLog log;
    OMX_HANDLETYPE h = MakeComp({{OMX_DirInput, 1, 32, true}, {OMX_DirOutput, 1, 32, true}}, &log);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_BUFFERHEADERTYPE *in = nullptr, *out = nullptr;
    OMX_AllocateBuffer(h, &in, 0, nullptr, 32);
    OMX_AllocateBuffer(h, &out, 1, nullptr, 32);
    log.Clear();
    // Port 1 still holds its buffer, so the command only marks the port as disabling; the
    // completion comes with the free below.
    OMX_SendCommand(h, OMX_CommandPortDisable, 1, nullptr);
    EXPECT_EQ(SVX_PORT_TRANSIT_DISABLING, PortOf(h, 1)->sTransit_);
    EXPECT_EQ(Lines{}, log.Lines());
    OMX_FreeBuffer(h, 1, out);  // disabling: no error
    EXPECT_EQ(Lines{"CmdComplete(PortDisable, 1)"}, log.Lines());
    // Nothing is logged yet because port 1 needs one buffer again. The completion arrives with the
    // allocation below, which also resets the transit mark.
    OMX_SendCommand(h, OMX_CommandPortEnable, 1, nullptr);
    OMX_SendCommand(h, OMX_CommandPortEnable, 0, nullptr);  // enabled already: nothing
    EXPECT_EQ(Lines{"CmdComplete(PortDisable, 1)"}, log.Lines());
    OMX_AllocateBuffer(h, &out, 1, nullptr, 32);
    EXPECT_EQ((Lines{"CmdComplete(PortDisable, 1)", "CmdComplete(PortEnable, 1)"}), log.Lines());
    EXPECT_EQ(SVX_PORT_TRANSIT_NONE, PortOf(h, 1)->sTransit_);
    // Port 1 counts as enabled again, so Loaded is reached only after both buffers are freed.
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    OMX_FreeBuffer(h, 0, in);
    OMX_FreeBuffer(h, 1, out);
    EXPECT_EQ(OMX_StateLoaded, StateOf(h));
    FreeComp(h);
    ExpectNoLeaks(before);
  });
}

struct CallCase {
  const char* what;
  OMX_ERRORTYPE expected;
};

// The argument and state checks of the buffer calls.
TEST(RootComp, BufferCallsCheckPortStateAndSize) {
  RunInKernel([] {
    CallbackLog log;
    // Port 2 is disabled so that it can be refused in its own right while ports 0 and 1 alone
    // decide when Idle is reached.
    OMX_HANDLETYPE h = MakeComp(
        {{OMX_DirInput, 1, 64, true}, {OMX_DirOutput, 1, 64, true}, {OMX_DirInput, 1, 64, false}},
        &log);
    OMX_BUFFERHEADERTYPE* hdr = nullptr;
    static OMX_U8 data[64];
    // Only error traces stay on, so the serial output holds just the line written by the refused
    // call.
    OMX_OSAL_Set_TraceLevel(OMX_TRACE_ERROR);
    KitSerialClear();
    // Refused because no move to Idle has been asked for. The trace shows it: state_ and
    // nextState_ are both 1, which is Loaded, although the port is enabled.
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, OMX_UseBuffer(h, &hdr, 0, nullptr, 64, data));
    EXPECT_EQ(Lines{"\r\n [SVXRootUseBuffer] state_ 1 nextState_ 1 bEnable 1 sTransit_ 0\r\n"},
              KitSerialLines());
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    // With Idle requested the state no longer stands in the way, so the next refusals come from
    // the port or the size: index 3 of ports 0 to 2, a disabled port, and 63 bytes where the port
    // asks for 64.
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_UseBuffer(h, &hdr, 3, nullptr, 64, data));
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, OMX_AllocateBuffer(h, &hdr, 2, nullptr, 64));
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_AllocateBuffer(h, &hdr, 0, nullptr, 63));
    OMX_BUFFERHEADERTYPE *in = nullptr, *out = nullptr;
    EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &in, 0, nullptr, 64));
    // Port 0 already has its one buffer. The call sits before port 1 is filled, so the move to
    // Idle is still pending and it is the full port that refuses.
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, OMX_AllocateBuffer(h, &hdr, 0, nullptr, 64));
    EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &out, 1, nullptr, 64));
    EXPECT_EQ(OMX_StateIdle, StateOf(h));
    // Idle is not enough for passing buffers, even with every enabled port populated.
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, OMX_EmptyThisBuffer(h, in));
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    // The wrong port indexes are set on copies of the headers. The real ones stay intact, since
    // OMX_FreeBuffer needs them at the end.
    OMX_BUFFERHEADERTYPE toOutput = *in;
    toOutput.nInputPortIndex = 1;  // names the output port
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_EmptyThisBuffer(h, &toOutput));
    OMX_BUFFERHEADERTYPE fromInput = *out;
    fromInput.nOutputPortIndex = 0;  // names the input port
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_FillThisBuffer(h, &fromInput));
    OMX_BUFFERHEADERTYPE toDisabled = *in;
    // Port 2 is an input, so its direction is right and the refusal is for being disabled. That
    // gives IncorrectStateOperation where the wrong direction gave BadPortIndex.
    toDisabled.nInputPortIndex = 2;
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, OMX_EmptyThisBuffer(h, &toDisabled));
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SendCommand(h, OMX_CommandFlush, 3, nullptr));
    // A mark needs one definite port. OMX_ALL is refused here, while a flush accepts it and goes
    // through the ports one by one.
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SendCommand(h, OMX_CommandMarkBuffer, OMX_ALL, nullptr));
    EXPECT_EQ(OMX_ErrorBadParameter,
              OMX_SendCommand(h, static_cast<OMX_COMMANDTYPE>(5), 0, nullptr));
    // Two steps, because the state table refuses Executing to Loaded directly.
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    OMX_FreeBuffer(h, 0, in);
    OMX_FreeBuffer(h, 1, out);
    FreeComp(h);
  });
}

// Out of memory making a header: the call fails and the port's count is
// what it was; the next call succeeds.
TEST(RootComp, RefusedAllocationLeavesThePortAsItWas) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    CallbackLog log;
    OMX_HANDLETYPE h = MakeComp({{OMX_DirInput, 1, 64, true}}, &log);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_BUFFERHEADERTYPE* hdr = nullptr;
    for (UInt32 n : {1u, 2u, 3u}) {  // the header, the ownership word, the data
      // Makes the n-th allocation from here fail, so each round gets one step further. In round 3
      // the header and the ownership word already exist and must be given back; the leak check at
      // the end would show them otherwise.
      KitHeapFailAllocation(n);
      EXPECT_EQ(OMX_ErrorInsufficientResources, OMX_AllocateBuffer(h, &hdr, 0, nullptr, 64)) << n;
      EXPECT_EQ(0u, PortOf(h, 0)->nBufferCount);
    }
    // The last armed failure has been used up in round 3, so this call finds the heap working and
    // the port still empty.
    EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &hdr, 0, nullptr, 64));
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    OMX_FreeBuffer(h, 0, hdr);
    FreeComp(h);
    ExpectNoLeaks(before);
  });
}

// A mark waits on its port; a second one before the first is taken is an error.
TEST(RootComp, SecondPendingMarkIsAnError) {
  RunInKernel([] {
    CallbackLog log;
    OMX_HANDLETYPE h = MakeComp({}, &log);
    // The port is disabled, so Idle and Executing are reached without buffers. No buffer ever
    // passes either, so nothing takes the first mark and it is still pending when the second one
    // comes.
    OMX_HANDLETYPE hh = MakeComp({{OMX_DirInput, 1, 16, false}}, &log);
    int target = 0, data = 0;
    OMX_MARKTYPE mark = {&target, &data};
    OMX_SendCommand(hh, OMX_CommandMarkBuffer, 0, &mark);  // Loaded: dropped
    EXPECT_EQ(nullptr, PortOf(hh, 0)->pMarkData);
    OMX_SendCommand(hh, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    OMX_SendCommand(hh, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
    log.Clear();
    OMX_SendCommand(hh, OMX_CommandMarkBuffer, 0, &mark);
    EXPECT_EQ(&target, PortOf(hh, 0)->hMarkTargetComponent);
    EXPECT_EQ(&data, PortOf(hh, 0)->pMarkData);
    // The command itself is accepted; the refusal arrives as an error event.
    OMX_SendCommand(hh, OMX_CommandMarkBuffer, 0, &mark);
    EXPECT_EQ(Lines{"Error(NotImplemented, 0)"}, log.Lines());
    FreeComp(hh);
    FreeComp(h);
  });
}

// The component thread's own words for each completion step: the moves
// between Loaded, Idle, Executing and Pause, the population messages and
// the port disables and enables, in every state they happen in.
TEST(RootComp, CompletionStepsTraceTheirOwnWords) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    CallbackLog log;
    OMX_HANDLETYPE h = MakeComp({{OMX_DirInput, 1, 16, true}, {OMX_DirOutput, 1, 16, true}}, &log);
    OMX_BUFFERHEADERTYPE *in = nullptr, *out = nullptr;
    OMX_OSAL_Set_TraceLevel(OMX_TRACE_ALL);
    KitSerialClear();
    // The step traces only; the thread's per-message lines and the buffer
    // calls' own traces are left out.
    auto steps = [] {
      Lines kept;
      // Keeps lines that begin with one of the two prefixes; rfind with position 0 looks for a
      // match at the very start only.
      for (const std::string& l : KitSerialLines())
        if (l.rfind("\r\n port ", 0) == 0 || l.rfind("\r\n request transition ", 0) == 0)
          kept.push_back(l);
      // Clearing here means each call returns only the traces written since the one before it.
      KitSerialClear();
      return kept;
    };
    // `act` performs the step, `traces` lists the lines it must produce, in order.
    struct Step {
      std::function<void()> act;
      Lines traces;
    };
    // The steps build on each other, each starting in the state and with the buffers the previous
    // one left, so they cannot be reordered or run singly. The lambdas capture by reference
    // because in and out are still null while the table is built.
    const Step table[] = {
        {[&] { OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr); },
         {"\r\n request transition from loaded to idle \r\n"}},
        {[&] {
           OMX_AllocateBuffer(h, &in, 0, nullptr, 16);
           OMX_AllocateBuffer(h, &out, 1, nullptr, 16);
         },
         {"\r\n port 0 populated, check component state transition from loaded to idle \r\n",
          "\r\n port 1 populated, check component state transition from loaded to idle \r\n"}},
        {[&] {
           // The trace gives the port as the free finds it: bEnabled is already 0 and sTransit_ 2
           // means disabling. Both were set by the command, before the buffer came back.
           OMX_SendCommand(h, OMX_CommandPortDisable, 1, nullptr);
           OMX_FreeBuffer(h, 1, out);
         },
         {"\r\n port 1 unpopulated, check port disablement, bEnabled 0 sTransit_ 2\r\n",
          "\r\n port 1 disabled in idle state\r\n"}},
        {[&] {
           // The reverse: bEnabled is 1 from the command on, and sTransit_ 1 means enabling, until
           // the buffer arrives.
           OMX_SendCommand(h, OMX_CommandPortEnable, 1, nullptr);
           OMX_AllocateBuffer(h, &out, 1, nullptr, 16);
         },
         {"\r\n port 1 populated, check port enablement, bEnabled 1 sTransit_ 1\r\n",
          "\r\n port 1 enabled in idle state\r\n"}},
        {[&] {
           // The move to Executing leaves no line that the filter keeps. Unlike in Idle, the
           // disable writes only its final line here, without the unpopulated check before it.
           OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
           OMX_SendCommand(h, OMX_CommandPortDisable, 1, nullptr);
           OMX_FreeBuffer(h, 1, out);
         },
         {"\r\n port 1 disabled in executing state\r\n"}},
        {[&] {
           OMX_SendCommand(h, OMX_CommandPortEnable, 1, nullptr);
           OMX_AllocateBuffer(h, &out, 1, nullptr, 16);
         },
         {"\r\n port 1 populated, check port enablement, bEnabled 1 sTransit_ 1\r\n",
          "\r\n port 1 enabled in executing state\r\n"}},
        {[&] {
           // Disable and enable together in Pause, with the same pattern as in Executing: one line
           // for the disable, two for the enable.
           OMX_SendCommand(h, OMX_CommandStateSet, OMX_StatePause, nullptr);
           OMX_SendCommand(h, OMX_CommandPortDisable, 1, nullptr);
           OMX_FreeBuffer(h, 1, out);
           OMX_SendCommand(h, OMX_CommandPortEnable, 1, nullptr);
           OMX_AllocateBuffer(h, &out, 1, nullptr, 16);
         },
         {"\r\n port 1 disabled in paused state\r\n",
          "\r\n port 1 populated, check port enablement, bEnabled 1 sTransit_ 1\r\n",
          "\r\n port 1 enabled in paused state\r\n"}},
        {[&] { OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr); },
         {"\r\n request transition from paused to idle \r\n"}},
        {[&] {
           OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr);
           OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
         },
         {"\r\n request transition from executing to idle \r\n"}},
        {[&] {
           // Each free writes two lines. The port check comes first and finds nothing to complete,
           // as sTransit_ is 0; then follows the check whether the component can go to Loaded.
           OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
           OMX_FreeBuffer(h, 0, in);
           OMX_FreeBuffer(h, 1, out);
         },
         {"\r\n request transition from idle to loaded\r\n",
          "\r\n port 0 unpopulated, check port disablement, bEnabled 1 sTransit_ 0\r\n",
          "\r\n port 0 unpopulated, check component state transition from idle to loaded\r\n",
          "\r\n port 1 unpopulated, check port disablement, bEnabled 1 sTransit_ 0\r\n",
          "\r\n port 1 unpopulated, check component state transition from idle to loaded\r\n"}},
        {[&] {
           // In Loaded the port holds no buffers, so both commands complete at once, without a
           // population line.
           OMX_SendCommand(h, OMX_CommandPortDisable, 0, nullptr);
           OMX_SendCommand(h, OMX_CommandPortEnable, 0, nullptr);
         },
         {"\r\n port 0 disabled in loaded state\r\n", "\r\n port 0 enabled in loaded state\r\n"}},
    };
    for (size_t i = 0; i < sizeof table / sizeof table[0]; ++i) {
      table[i].act();
      EXPECT_EQ(table[i].traces, steps()) << "step " << i;
    }
    EXPECT_EQ(OMX_StateLoaded, StateOf(h));
    // The level is set without a component handle and so outlives this one; left at everything, it
    // would add traces to the tests that run after it.
    OMX_OSAL_Set_TraceLevel(OMX_TRACE_ERROR);
    FreeComp(h);
    ExpectNoLeaks(before);
  });
}

TEST(RootComp, FlushOfEveryPortCompletesPortByPort) {
  RunInKernel([] {
    CallbackLog log;
    // All ports are disabled, so Idle is reached without buffers. The flush still reports each of
    // them, in index order.
    OMX_HANDLETYPE h = MakeComp(
        {{OMX_DirInput, 1, 16, false}, {OMX_DirOutput, 1, 16, false}, {OMX_DirInput, 1, 16, false}},
        &log);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    log.Clear();
    OMX_SendCommand(h, OMX_CommandFlush, OMX_ALL, nullptr);
    EXPECT_EQ((Lines{"CmdComplete(Flush, 0)", "CmdComplete(Flush, 1)", "CmdComplete(Flush, 2)"}),
              log.Lines());
    FreeComp(h);
  });
}

TEST(RootComp, ParametersRolesAndVersion) {
  RunInKernel([] {
    OMX_HANDLETYPE h = MakeComp({}, nullptr);
    // Values other than zero, so that the read into the cleared `got` proves they were stored.
    OMX_PRIORITYMGMTTYPE prio = {sizeof prio, {}, 7, 3};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPriorityMgmt, &prio));
    OMX_PRIORITYMGMTTYPE got{};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPriorityMgmt, &got));
    EXPECT_EQ(7u, got.nGroupPriority);
    EXPECT_EQ(3u, got.nGroupID);
    OMX_PARAM_COMPONENTROLETYPE role{};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamStandardComponentRole, &role));
    // Before a role is set, the first role of the slot is the answer.
    EXPECT_STREQ("test.first", reinterpret_cast<char*>(role.cRole));
    EXPECT_EQ(sizeof role, role.nSize);
    std::strcpy(reinterpret_cast<char*>(role.cRole), "any.thing");  // not checked against the list
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamStandardComponentRole, &role));
    // Starts at 9 so that the 0 below can only have been written by the component.
    OMX_PORT_PARAM_TYPE ports = {sizeof ports, {}, 9, 9};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamVideoInit, &ports));
    EXPECT_EQ(0u, ports.nPorts);
    // The root does not answer port definitions itself; the tunnel test depends on this.
    EXPECT_EQ(OMX_ErrorUnsupportedIndex, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &ports));
    OMX_U8 name[OMX_MAX_STRINGNAME_SIZE] = {};
    EXPECT_EQ(OMX_ErrorNone, SVXRootComponentRoleEnum(h, name, 1));
    EXPECT_STREQ("test.second", reinterpret_cast<char*>(name));
    // Index 2 equals the number of roles and ends the enumeration with NoMore, while the largest
    // 32-bit index is treated as a bad parameter.
    EXPECT_EQ(OMX_ErrorNoMore, SVXRootComponentRoleEnum(h, name, 2));
    EXPECT_EQ(OMX_ErrorBadParameter, SVXRootComponentRoleEnum(h, name, 0xFFFFFFFFu));
    char compName[OMX_MAX_STRINGNAME_SIZE];
    OMX_VERSIONTYPE v1{}, v2{};
    OMX_UUIDTYPE uuid;
    // The fill pattern shows which bytes the call writes. The handle comes first, the byte right
    // after it is 0, and the byte 8 further on must still be 0xAA: with an 8-byte handle these are
    // bytes 8 and 16.
    std::memset(uuid, 0xAA, sizeof uuid);
    OMX_GetComponentVersion(h, compName, &v1, &v2, &uuid);
    EXPECT_STREQ("OMX.zoze.test_root", compName);
    EXPECT_EQ(0u, v1.nVersion);
    OMX_HANDLETYPE inUuid = nullptr;
    std::memcpy(&inUuid, uuid, sizeof inUuid);
    EXPECT_EQ(h, inUuid);
    EXPECT_EQ(0, uuid[sizeof(h)]);
    EXPECT_EQ(0xAA, uuid[sizeof(h) + 8]);
    // With no ports Idle is reached at once, and the same parameter that was accepted in Loaded is
    // now refused.
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation,
              OMX_SetParameter(h, OMX_IndexParamPriorityMgmt, &prio));
    FreeComp(h);
  });
}

TEST(RootComp, TunnelRequestOnlyChecksAndClears) {
  RunInKernel([] {
    OMX_HANDLETYPE h =
        MakeComp({{OMX_DirInput, 1, 16, true}, {OMX_DirOutput, 1, 16, false}}, nullptr);
    // Port 0 of the peer is an output facing the input of h, so the directions fit and the refusal
    // below is not about them.
    OMX_HANDLETYPE peer =
        MakeComp({{OMX_DirOutput, 1, 16, true}, {OMX_DirInput, 1, 16, true}}, nullptr);
    OMX_TUNNELSETUPTYPE setup{};
    // Set by hand, so that the request without a peer has something to clear.
    PortOf(h, 0)->sTunnel.bTunneled = 1;
    EXPECT_EQ(OMX_ErrorNone, OMX_COMP_(h)->ComponentTunnelRequest(h, 0, nullptr, 0, nullptr));
    EXPECT_EQ(0u, PortOf(h, 0)->sTunnel.bTunneled);
    EXPECT_EQ(OMX_ErrorBadPortIndex,
              OMX_COMP_(h)->ComponentTunnelRequest(h, 2, nullptr, 0, nullptr));
    // The peer answers no port definition of its own: not compatible.
    EXPECT_EQ(OMX_ErrorPortsNotCompatible,
              OMX_COMP_(h)->ComponentTunnelRequest(h, 0, peer, 0, &setup));
    // Outside Loaded an enabled port refuses the request, while port 1 still accepts it because it
    // is disabled.
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateWaitForResources, nullptr);
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation,
              OMX_COMP_(h)->ComponentTunnelRequest(h, 0, nullptr, 0, nullptr));
    EXPECT_EQ(OMX_ErrorNone, OMX_COMP_(h)->ComponentTunnelRequest(h, 1, nullptr, 0, nullptr));
    FreeComp(peer);
    FreeComp(h);
  });
}

}  // namespace
