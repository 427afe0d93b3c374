// Tests of the recorder's buffer bookkeeping: header items linked into
// their physical buffers and component lists, searches, clean-ups that keep
// what is still referred to, and a data path whose idle output buffers go
// to be filled.
#include "Harness.h"
#include "MediaTest.h"
#include "SVXCommon.h"

namespace {

struct Filler {
  OMX_COMPONENTTYPE comp{};
  std::vector<OMX_BUFFERHEADERTYPE*> filled;
  OMX_ERRORTYPE result = OMX_ErrorNone;
};

OMX_ERRORTYPE RecordFill(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* hdr) {
  Filler* f = static_cast<Filler*>(static_cast<OMX_COMPONENTTYPE*>(h)->pComponentPrivate);
  f->filled.push_back(hdr);
  return f->result;
}

TEST(CommonBuffers, HeaderItemsShareAPhysicalBufferAcrossComponents) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    SVXCommonPhyBufItem* list = nullptr;
    SVXCommonPhyBufItem* a = SVXCommonAppendPhyBufItem(&list, 1, 256, 0);
    SVXCommonPhyBufItem* b = SVXCommonAppendPhyBufItem(&list, 1, 256, 1);
    static OMX_U8 mine[64];
    SVXCommonPhyBufItem* s = SVXCommonAppendStaticPhyBufItem(&list, 2, mine, sizeof mine);
    EXPECT_EQ(nullptr, SVXCommonAppendPhyBufItem(&list, 3, 16, SVX_PHYBUF_KIND_STATIC));
    EXPECT_EQ(nullptr, SVXCommonAppendStaticPhyBufItem(&list, 3, nullptr, 16));
    EXPECT_EQ(a, list);
    EXPECT_EQ(b, a->next);
    EXPECT_EQ(s, b->next);
    SVXCommonPortInfo encOut = {1, 3, 1, nullptr}, muxIn = {0, 3, 0, nullptr};
    SVXCommonCompRecord enc{}, mux{};
    SVXCommonHdrNode* n1 = SVXCommonHdrQueueAppend(&enc, a, &encOut, SVX_HDR_OUTPUT);
    SVXCommonHdrNode* n2 = SVXCommonHdrQueueAppend(&enc, b, &encOut, SVX_HDR_OUTPUT);
    SVXCommonHdrQueueAppend(&mux, a, &muxIn, SVX_HDR_INPUT);
    EXPECT_EQ(2u, a->refCount);
    EXPECT_EQ(n1, enc.fHdrList);
    EXPECT_EQ(n2, enc.fHdrList->next);
    EXPECT_EQ(n1->item, a->outLinks->item);
    EXPECT_EQ(&mux, a->inLinks->item->component);
    OMX_BUFFERHEADERTYPE hdr{};
    n2->item->pHeader = &hdr;
    EXPECT_EQ(n1, SVXCommonHdrQueueSearch(enc.fHdrList, SVX_HDR_OUTPUT, 1));
    EXPECT_EQ(nullptr, SVXCommonHdrQueueSearch(enc.fHdrList, SVX_HDR_INPUT, 1));
    EXPECT_EQ(n1, SVXCommonHdrQueueSearchByPort(enc.fHdrList, 1));
    EXPECT_EQ(1u, SVXCommonHdrQueueSearchPortIndex(enc.fHdrList, SVX_HDR_OUTPUT, 1));
    // Cleaning the encoder's list leaves the muxer's reference on `a`.
    SVXCommonHdrQueueClean(&enc);
    EXPECT_EQ(nullptr, enc.fHdrList);
    EXPECT_EQ(1u, a->refCount);
    EXPECT_EQ(nullptr, a->outLinks);
    EXPECT_EQ(0u, b->refCount);
    SVXCommonPhyBufQueueClean(&list);
    EXPECT_EQ(a, list);  // kept: the muxer still refers to it
    EXPECT_EQ(nullptr, list->next);
    SVXCommonHdrQueueClean(&mux);
    SVXCommonPhyBufQueueClean(&list);
    EXPECT_EQ(nullptr, list);
    ExpectNoLeaks(before);
  });
}

TEST(CommonBuffers, SearchForAMissingHeaderIsAnAssertion) {
  RunInKernel(KN_STOP_FAULT, [] {
    SVXCommonHdrQueueSearchBufHdr(nullptr, SVX_HDR_OUTPUT, 1);
    ADD_FAILURE() << "returned";
  });
}

// The data path is walked from the given entry on; only idle buffers of
// each entry's output port go to be filled; the first error ends it.
TEST(CommonBuffers, DataPathHandsIdleOutputBuffersToBeFilled) {
  RunInKernel([] {
    KitCounts before = KitCountsNow();
    Filler cam, enc;
    cam.comp.pComponentPrivate = &cam;
    cam.comp.FillThisBuffer = RecordFill;
    enc.comp.pComponentPrivate = &enc;
    enc.comp.FillThisBuffer = RecordFill;
    SVXCommonCompRecord camRec{}, encRec{};
    camRec.fHandle = &cam.comp;
    encRec.fHandle = &enc.comp;
    SVXCommonPhyBufItem* list = nullptr;
    SVXCommonPortInfo camOut = {0, 3, 1, nullptr}, encIn = {0, 3, 0, nullptr},
                      encOut = {1, 3, 1, nullptr};
    OMX_BUFFERHEADERTYPE h[4] = {};
    SVXCommonPhyBufItem* frames[2] = {SVXCommonAppendPhyBufItem(&list, 0, 64, 0),
                                      SVXCommonAppendPhyBufItem(&list, 0, 64, 0)};
    SVXCommonPhyBufItem* bits = SVXCommonAppendPhyBufItem(&list, 1, 64, 0);
    SVXCommonHdrQueueAppend(&camRec, frames[0], &camOut, SVX_HDR_OUTPUT)->item->pHeader = &h[0];
    SVXCommonHdrQueueAppend(&camRec, frames[1], &camOut, SVX_HDR_OUTPUT)->item->pHeader = &h[1];
    SVXCommonHdrQueueAppend(&encRec, frames[0], &encIn, SVX_HDR_INPUT)->item->pHeader = &h[2];
    SVXCommonHdrQueueAppend(&encRec, bits, &encOut, SVX_HDR_OUTPUT)->item->pHeader = &h[3];
    frames[1]->state = SVX_PHYBUF_WITH_COMPONENT;  // already out
    SVXCommonDatapathEntry* path = nullptr;
    auto* e1 =
        static_cast<SVXCommonDatapathEntry*>(OMX_OSAL_Malloc(sizeof(SVXCommonDatapathEntry)));
    auto* e2 =
        static_cast<SVXCommonDatapathEntry*>(OMX_OSAL_Malloc(sizeof(SVXCommonDatapathEntry)));
    e1->component = &encRec;
    e1->nOutputPort = 1;
    e2->component = &camRec;
    e2->nOutputPort = 0;
    SVXCommonAddToDatapath(&path, e1);
    SVXCommonAddToDatapath(&path, e2);  // newest first: camera, then encoder
    EXPECT_EQ(e2, path);
    EXPECT_EQ(e2, e1->prev);
    EXPECT_EQ(OMX_ErrorNone, SVXCommonFillDatapathBuffers(path));
    EXPECT_EQ((std::vector<OMX_BUFFERHEADERTYPE*>{&h[0]}), cam.filled);
    EXPECT_EQ((std::vector<OMX_BUFFERHEADERTYPE*>{&h[3]}), enc.filled);
    EXPECT_EQ(SVX_PHYBUF_WITH_COMPONENT, frames[0]->state);
    frames[0]->state = SVX_PHYBUF_IDLE;
    cam.result = OMX_ErrorIncorrectStateOperation;
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, SVXCommonFillDatapathBuffers(path));
    EXPECT_EQ(1u, enc.filled.size());  // the walk stopped at the camera
    SVXCommonClearDatapath(&path);
    EXPECT_EQ(nullptr, path);
    SVXCommonHdrQueueClean(&camRec);
    SVXCommonHdrQueueClean(&encRec);
    SVXCommonPhyBufQueueClean(&list);
    EXPECT_EQ(nullptr, list);
    ExpectNoLeaks(before);
  });
}

}  // namespace
