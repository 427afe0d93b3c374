// The recorder's buffer bookkeeping (SVXCommon.h): physical buffers that
// may sit under an output header of one component and an input header of
// the next, the header lists of the component records, and the data path
// whose idle output buffers are handed out to be filled.
//
// Relies on the OS layer.
#include "SVXCommon.h"

namespace {

SVXCommonHdrLink** LinksOf(SVXCommonPhyBufItem* buf, OMX_U8 direction) {
  return direction == SVX_HDR_OUTPUT ? &buf->outLinks : &buf->inLinks;
}

SVXCommonHdrNode* Find(SVXCommonHdrNode* first, OMX_U8 direction, OMX_U32 id) {
  for (SVXCommonHdrNode* n = first; n != nullptr; n = n->next)
    if (n->item->direction == direction && n->item->physBuf != nullptr &&
        n->item->physBuf->id == id)
      return n;
  return nullptr;
}

// A new idle item over `data`, appended at the tail; null without memory.
SVXCommonPhyBufItem* NewItem(SVXCommonPhyBufItem** list, OMX_U32 id, OMX_U8* data, OMX_U32 size,
                             OMX_U8 kind) {
  SVXCommonPhyBufItem* item =
      static_cast<SVXCommonPhyBufItem*>(OMX_OSAL_Malloc(sizeof(SVXCommonPhyBufItem)));
  if (item == nullptr) return nullptr;
  item->id = id;
  item->pData = data;
  item->nSize = size;
  item->kind = kind;
  item->state = SVX_PHYBUF_IDLE;
  SVXCommonPhyBufItem** at = list;
  while (*at != nullptr) at = &(*at)->next;
  *at = item;
  return item;
}

}  // namespace

SVXCommonHdrNode* SVXCommonHdrQueueAppend(SVXCommonCompRecord* component,
                                          SVXCommonPhyBufItem* physBuf, SVXCommonPortInfo* port,
                                          OMX_U8 direction) {
  SVXCommonHdrLink* link =
      static_cast<SVXCommonHdrLink*>(OMX_OSAL_Malloc(sizeof(SVXCommonHdrLink)));
  SVXCommonHdrNode* node =
      static_cast<SVXCommonHdrNode*>(OMX_OSAL_Malloc(sizeof(SVXCommonHdrNode)));
  SVXCommonHdrItem* item =
      static_cast<SVXCommonHdrItem*>(OMX_OSAL_Malloc(sizeof(SVXCommonHdrItem)));
  if (link == nullptr || node == nullptr || item == nullptr) {
    OMX_OSAL_Free(link);
    OMX_OSAL_Free(node);
    OMX_OSAL_Free(item);
    return nullptr;
  }
  item->component = component;
  item->direction = direction;
  item->physBuf = physBuf;
  item->port = port;
  item->pHeader = nullptr;
  link->item = item;
  SVXCommonHdrLink** links = LinksOf(physBuf, direction);
  link->next = *links;
  *links = link;
  node->item = item;
  node->next = nullptr;
  SVXCommonHdrNode** at = &component->fHdrList;
  while (*at != nullptr) at = &(*at)->next;
  *at = node;
  ++physBuf->refCount;
  return node;
}

void SVXCommonHdrQueueClean(SVXCommonCompRecord* component) {
  SVXCommonHdrNode* node = component->fHdrList;
  while (node != nullptr) {
    SVXCommonHdrItem* item = node->item;
    SVXCommonPhyBufItem* buf = item->physBuf;
    if (buf != nullptr) {
      for (SVXCommonHdrLink** at = LinksOf(buf, item->direction); *at != nullptr;
           at = &(*at)->next) {
        if ((*at)->item->component != component) continue;
        SVXCommonHdrLink* gone = *at;
        *at = gone->next;
        OMX_OSAL_Free(gone);
        break;
      }
      if (buf->refCount > 0) --buf->refCount;
    }
    SVXCommonHdrNode* next = node->next;
    OMX_OSAL_Free(item);
    OMX_OSAL_Free(node);
    node = next;
  }
  component->fHdrList = nullptr;
}

SVXCommonHdrNode* SVXCommonHdrQueueSearchByPort(SVXCommonHdrNode* first, OMX_U32 portIndex) {
  for (SVXCommonHdrNode* n = first; n != nullptr; n = n->next)
    if (n->item->port != nullptr && n->item->port->nPortIndex == portIndex) return n;
  return nullptr;
}

SVXCommonHdrNode* SVXCommonHdrQueueSearch(SVXCommonHdrNode* first, OMX_U8 direction, OMX_U32 id) {
  return Find(first, direction, id);
}

OMX_U32 SVXCommonHdrQueueSearchPortIndex(SVXCommonHdrNode* first, OMX_U8 direction, OMX_U32 id) {
  SVXCommonHdrNode* n = Find(first, direction, id);
  OMX_ASSERT(n != nullptr && n->item->port != nullptr);
  return n->item->port->nPortIndex;
}

OMX_BUFFERHEADERTYPE* SVXCommonHdrQueueSearchBufHdr(SVXCommonHdrNode* first, OMX_U8 direction,
                                                    OMX_U32 id) {
  SVXCommonHdrNode* n = Find(first, direction, id);
  OMX_ASSERT(n != nullptr);
  return n->item->pHeader;
}

SVXCommonPhyBufItem* SVXCommonAppendPhyBufItem(SVXCommonPhyBufItem** list, OMX_U32 id, OMX_U32 size,
                                               OMX_U8 kind) {
  OMX_ASSERT(size != 0);
  if (kind >= SVX_PHYBUF_KIND_STATIC) return nullptr;
  OMX_U8* data = static_cast<OMX_U8*>(OMX_OSAL_Malloc(size));
  if (data == nullptr) return nullptr;
  SVXCommonPhyBufItem* item = NewItem(list, id, data, size, kind);
  if (item == nullptr) OMX_OSAL_Free(data);
  return item;
}

SVXCommonPhyBufItem* SVXCommonAppendStaticPhyBufItem(SVXCommonPhyBufItem** list, OMX_U32 id,
                                                     OMX_U8* data, OMX_U32 size) {
  if (data == nullptr) return nullptr;
  return NewItem(list, id, data, size, SVX_PHYBUF_KIND_STATIC);
}

void SVXCommonPhyBufQueueClean(SVXCommonPhyBufItem** list) {
  SVXCommonPhyBufItem** at = list;
  while (*at != nullptr) {
    SVXCommonPhyBufItem* item = *at;
    if (item->refCount != 0) {
      at = &item->next;
      continue;
    }
    *at = item->next;
    if (item->kind != SVX_PHYBUF_KIND_STATIC) OMX_OSAL_Free(item->pData);
    OMX_OSAL_Free(item);
  }
}

void SVXCommonAddToDatapath(SVXCommonDatapathEntry** head, SVXCommonDatapathEntry* entry) {
  entry->prev = nullptr;
  entry->next = *head;
  if (*head != nullptr) (*head)->prev = entry;
  *head = entry;
}

void SVXCommonClearDatapath(SVXCommonDatapathEntry** head) {
  while (*head != nullptr) {
    SVXCommonDatapathEntry* next = (*head)->next;
    OMX_OSAL_Free(*head);
    *head = next;
  }
}

OMX_ERRORTYPE SVXCommonFillDatapathBuffers(SVXCommonDatapathEntry* first) {
  for (SVXCommonDatapathEntry* e = first; e != nullptr; e = e->next) {
    SVXCommonCompRecord* comp = e->component;
    for (SVXCommonHdrNode* n = comp->fHdrList; n != nullptr; n = n->next) {
      SVXCommonHdrItem* item = n->item;
      if (item->port == nullptr || item->port->nPortIndex != e->nOutputPort ||
          item->direction != SVX_HDR_OUTPUT || item->pHeader == nullptr ||
          item->physBuf == nullptr || item->physBuf->state != SVX_PHYBUF_IDLE)
        continue;
      item->physBuf->state = SVX_PHYBUF_WITH_COMPONENT;
      OMX_ERRORTYPE err = OMX_FillThisBuffer(comp->fHandle, item->pHeader);
      if (err != OMX_ErrorNone) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s line %d failed %x\r\n", __FILE__, __LINE__,
                       static_cast<unsigned>(err));
        return err;
      }
    }
  }
  return OMX_ErrorNone;
}
