// The handlers of the object property and reference operations
// (MtpHandlers.h): properties supported per format, property descriptions,
// single values (the description's default when the object has no stored
// value), property lists, the announcement of an object with its properties,
// and the references of playlists and albums.
//
// Relies on the containers, the device model and the main control.
#include <cstring>

#include "MemMgr.h"
#include "MtpDB.h"
#include "MtpHandlers.h"
#include "MtpMain.h"
#include "MtpStore.h"

namespace {

// Size limits handed to the receive calls below: the first for values and property lists set on
// existing objects, the second for the list that announces a new object, the third for a set of
// references.
constexpr UINT32 kPropDataMax = 1000000;
constexpr UINT32 kPropListMax = 204800;
constexpr UINT32 kReferencesMax = 40000;

// PackArray, PackObjectDesc and PackValue give the packers the one signature that
// MtpSendDatasetMtpHandle takes. The cast back from const void* is unchecked, so the pointer
// passed beside a packer must point to exactly the type it casts to.
UINT32 PackArray(const void* a, UINT8* buf, UINT32 size) {
  return packPtpArray(static_cast<const SPtpArray*>(a), buf, size);
}
UINT32 PackObjectDesc(const void* d, UINT8* buf, UINT32 size) {
  // The TRUE has to match the TRUE that getObjectPropDescMtpHandle gives to
  // sizeInBytesMtpDeviceProperty; otherwise the size computed and the bytes packed would describe
  // different forms.
  return packMtpDeviceProperty(static_cast<const MtpDevicePropDesc*>(d), TRUE, buf, size);
}
UINT32 PackValue(const void* v, UINT8* buf, UINT32 size) {
  return packMtpPropValue(static_cast<const MtpPropValue*>(v), buf, size);
}

// Both ends are included: ParamsSet(h, 2, 3) looks at parameters 2 and 3. Handlers use it to
// refuse requests that fill parameters they do not support.
BOOL ParamsSet(const SMtpHandler* h, int from, int to) {
  for (int i = from; i <= to; ++i)
    if (MtpCmdParam(h, i) != 0) return TRUE;
  return FALSE;
}

// One element of a property list: handle, code, type, value.
struct PropElement {
  UINT32 handle;
  UINT16 code;
  UINT16 type;
  // May hold data of its own, so it is released with clearMtpPropValue before the block of
  // elements is freed.
  MtpPropValue value;
};

// The block behind items is allocated once at full capacity and does not grow; count is the number
// of finished slots. A zero count with a null pointer is a valid empty list.
struct PropList {
  UINT32 count;
  PropElement* items;
};

// Must agree byte for byte with PackList: 4 for the count, then per element 4 for the handle, 2
// for the code, 2 for the type and the packed value. Two elements whose values take 4 bytes each
// give 4 + 2 * (8 + 4) = 28.
UINT32 SizeOfList(const PropList& l) {
  UINT32 n = 4;
  for (UINT32 i = 0; i < l.count; ++i) n += 8 + sizeInBytesMtpPropValue(&l.items[i].value);
  return n;
}

// Returns the bytes written, or 0 when the buffer is too small; a partly written list is not
// reported as a length.
UINT32 PackList(const void* p, UINT8* buf, UINT32 size) {
  const PropList& l = *static_cast<const PropList*>(p);
  PtpWriter w{buf, size, 0, FALSE};
  w.U32(l.count);
  for (UINT32 i = 0; i < l.count && !w.overflow; ++i) {
    w.U32(l.items[i].handle);
    w.U16(l.items[i].code);
    w.U16(l.items[i].type);
    // The value goes directly into the rest of the buffer, past the writer, which is why the
    // position is moved by hand afterwards.
    UINT32 n = packMtpPropValue(&l.items[i].value, buf + w.pos, size - w.pos);
    // A result of 0 is ambiguous: either the value takes no bytes or it did not fit. Only a value
    // with a nonzero size counts as an overflow.
    if (n == 0 && sizeInBytesMtpPropValue(&l.items[i].value) != 0) w.overflow = TRUE;
    w.pos += n;
  }
  return w.overflow ? 0 : w.pos;
}

// The bytes a packed value of `type` takes at p (room bytes there); 0 when
// it cannot be read. An array of bytes (album art) is a count and the bytes.
UINT32 ValueSize(UINT16 type, const UINT8* p, UINT32 room) {
  if (type == PTP_DATATYPE_AUINT8) {
    PtpReader r{p, room, 0, FALSE};
    UINT32 n = r.U32();
    // The underflow test comes first, so room - 4 cannot wrap below zero, and comparing n with
    // room - 4 avoids the overflow that 4 + n could have for a huge count. With room 10, a count
    // of 6 gives 10 and a count of 7 gives 0.
    return r.underflow || n > room - 4 ? 0 : 4 + n;
  }
  // The value is unpacked into a temporary merely to learn its length, then cleared, so nothing is
  // kept from it.
  MtpPropValue v{};
  UINT32 used = unpackMtpPropValue(&v, type, p, room);
  clearMtpPropValue(&v);
  return used;
}

// Walks the elements of a property-list dataset (a count, then handle,
// code, data type and value each), calling fn(handle, code, type, value,
// room) for each; FALSE when the list ends inside an element or holds a
// value that cannot be read.
template <typename Fn>
BOOL WalkList(const UINT8* p, UINT32 size, Fn fn) {
  PtpReader r{p, size, 0, FALSE};
  // An empty list (count 0) is well formed and gives TRUE; a payload too short for the count
  // itself skips the loop and gives FALSE at the end.
  UINT32 count = r.U32();
  for (UINT32 i = 0; i < count && !r.underflow; ++i) {
    UINT32 handle = r.U32();
    UINT16 code = (UINT16)r.U16();
    UINT16 type = (UINT16)r.U16();
    // The header fields are checked for underflow before the value is measured, because p + r.pos
    // means nothing after a short read.
    UINT32 used = r.underflow ? 0 : ValueSize(type, p + r.pos, size - r.pos);
    if (used == 0) return FALSE;
    // The callback gets the whole rest of the payload as room, not just this value. It has already
    // run for the elements ahead of a bad one, so a caller that must not act on a broken list
    // needs a separate pass first.
    fn(handle, code, type, p + r.pos, size - r.pos);
    r.pos += used;
  }
  return !r.underflow;
}

// Adds nothing, without reporting it, when the list is full or the property has no description for
// this format. Otherwise the element carries the stored value, or the description's default when
// the lookup returns a nonzero code.
void AddElement(PropList& l, UINT32 handle, UINT16 format, UINT16 code, UINT32 capacity) {
  MtpDevicePropDesc desc;
  if (l.count >= capacity || !wGetPropertyDesc(format, code, &desc)) return;
  PropElement& e = l.items[l.count];
  std::memset(&e, 0, sizeof e);
  e.handle = handle;
  e.code = code;
  e.type = desc.DataType;
  if (wGetObjectPropertyValue(handle, code, &e.value) != 0) {
    // Zeroed a second time, so that nothing a failed lookup may have left in the value mixes with
    // the default.
    std::memset(&e.value, 0, sizeof e.value);
    e.value.DataType = desc.DataType;
    e.value.Integer = desc.DefaultInteger;
    e.value.String = desc.DefaultString;
  }
  // Advanced last: count covers finished elements, which is what the packing and the clearing
  // loops rely on.
  ++l.count;
}

}  // namespace

void getObjectPropSupportedMtpHandle(SMtpHandler* h) {
  if (ParamsSet(h, 2, 3)) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  SPtpArray a;
  // The array is not initialised here and is released on failure as well as on success, so this
  // call has to leave it in a releasable state either way.
  if (wGetObjectSuppoprtedObjectProperty((UINT16)MtpCmdParam(h, 1), &a) != 0) {
    deinitPtpArray(&a);
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
    return;
  }
  MtpSendDatasetMtpHandle(h, sizeInBytesPtpArray(&a), PackArray, &a);
  deinitPtpArray(&a);
}

void getObjectPropDescMtpHandle(SMtpHandler* h) {
  if (MtpCmdParam(h, 3) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  MtpDevicePropDesc desc;
  // The request carries the property code first and the format second, while the lookup takes
  // format before code; hence the swapped parameters.
  if (!wGetPropertyDesc((UINT16)MtpCmdParam(h, 2), (UINT16)MtpCmdParam(h, 1), &desc)) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PROPERTYNOTSUPPORTED);
    return;
  }
  MtpSendDatasetMtpHandle(h, sizeInBytesMtpDeviceProperty(&desc, TRUE), PackObjectDesc, &desc);
}

// Ends in one of three ways: the stored value is sent, an unknown handle (0xFFFE) is refused, and
// for other failures the default from the description is sent as if it were the value.
void getObjectPropValueMtpHandle(SMtpHandler* h) {
  if (MtpCmdParam(h, 3) != 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  const UINT32 handle = MtpCmdParam(h, 1);
  const UINT16 code = (UINT16)MtpCmdParam(h, 2);
  MtpPropValue v{};
  UINT16 r = wGetObjectPropertyValue(handle, code, &v);
  if (r == 0) {
    MtpSendDatasetMtpHandle(h, sizeInBytesMtpPropValue(&v), PackValue, &v);
    clearMtpPropValue(&v);
    return;
  }
  if (r == 0xFFFE) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_INVALIDOBJECTHANDLE);
    return;
  }
  MtpObject* o = GetObjectMtpDevice(h->pDevice, handle);
  MtpDevicePropDesc desc;
  // Descriptions depend on the format, so the object is looked up for it; format 0 stands in when
  // there is no object.
  if (!wGetPropertyDesc(o != nullptr ? o->pObjectInfo->ObjectFormat : 0, code, &desc)) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
    return;
  }
  // The value packer is given a copy of the description whose current value is replaced by the
  // default, so the default is what goes out.
  MtpDevicePropDesc current = desc;
  current.CurrentInteger = desc.DefaultInteger;
  current.CurrentString = desc.DefaultString;
  MtpSendDatasetMtpHandle(
      h, valueSizeInBytesMtpDeviceProperty(&current),
      [](const void* d, UINT8* buf, UINT32 size) {
        return packValueMtpDeviceProperty(static_cast<const MtpDevicePropDesc*>(d), buf, size);
      },
      &current);
  // Looked up again, so that no object pointer from before the send is used after it. Its property
  // value list is then dropped.
  o = GetObjectMtpDevice(h->pDevice, handle);
  if (o != nullptr) destroyPropValueListMtpObject(o);
}

void setObjectPropValueMtpHandle(SMtpHandler* h) {
  sUsbDataContainer d;
  // On FALSE the handler leaves without sending a response or freeing the container itself.
  if (!MtpReceiveDataMtpHandle(h, &d, kPropDataMax, PTP_INVALID_DEVICEPROP_VALUE, 3, 3)) return;
  const UINT32 handle = MtpCmdParam(h, 1);
  // The type is 0 because this request carries a bare value with no data type, unlike an element
  // of a property list. The null pointer says that the length consumed is not wanted.
  UINT16 r =
      wUpdateObjectProperty(handle, (UINT16)MtpCmdParam(h, 2), 0, getPayloadDataUsbContainer(&d),
                            getPayloadSizeDataUsbContainer(&d), nullptr);
  freeDataUSBContainer(&d);
  // Metadata is refreshed after a successful change, and only if the object can still be found,
  // since its path is needed.
  if (r == 0) {
    MtpObject* o = GetObjectMtpDevice(h->pDevice, handle);
    if (o != nullptr) MtpMediaUpdateMetadata(o->ObjectFullPath);
  }
  sendResponseCodeMtpHandle(h, r == 0        ? PTP_RESPONSECODE_OK
                               : r == 0xFFFC ? PTP_RESPONSECODE_ACCESSDENIED
                               : r == 0xFFFD ? PTP_RESPONSECODE_PROPERTYNOTSUPPORTED
                               : r == 0xFFFE ? PTP_RESPONSECODE_INVALIDOBJECTHANDLE
                                             : PTP_INVALID_DEVICEPROP_VALUE);
}

// Collects the handles that match, builds a list of elements for them and sends it. Errors are
// noted in response instead of returning early, so that each path reaches the cleanup and the
// MtpMainProtectTask(FALSE) at the end.
void getObjectPropListMtpHandle(SMtpHandler* h) {
  const UINT32 handle = MtpCmdParam(h, 1), format = MtpCmdParam(h, 2), code = MtpCmdParam(h, 3);
  const UINT32 group = MtpCmdParam(h, 4), depth = MtpCmdParam(h, 5);
  MtpMainProtectTask(TRUE);
  SPtpArray handles;
  initPtpArray(&handles, PTP_ARRAY_UINT32);
  UINT16 response = PTP_RESPONSECODE_OK;
  // At least one of property code and group must be given. This test comes first, so it decides
  // the answer even when the depth is wrong too.
  if (code == 0 && group == 0) {
    response = PTP_RESPONSECODE_NOSPECIFICATIONBYFORMAT;
  } else if (depth != 0 && depth != 0xFFFFFFFFu) {
    response = PTP_RESPONSECODE_INVALIDPARAMETER;
  } else if (handle == PTP_OBJECTHANDLE_ALL || depth == 0xFFFFFFFFu) {
    wGetObjectEntryHandles(0xFFFFFFFFu, format, PTP_OBJECTHANDLE_ALL, &handles);
  } else {
    // For a single object, a format that does not match is no error: the handle array stays empty
    // and a list with count 0 is sent.
    MtpObject* o = GetObjectMtpDevice(h->pDevice, handle);
    if (o == nullptr)
      response = PTP_RESPONSECODE_INVALIDOBJECTHANDLE;
    else if (format == 0 || o->pObjectInfo->ObjectFormat == format)
      appendElementPtpArray(&handles, handle);
  }
  PropList list{0, nullptr};
  if (response == PTP_RESPONSECODE_OK) {
    // Room for 24 elements per object, shared by them all; the extra one keeps the allocation
    // above zero when nothing matched. Three objects give 3 * 24 + 1 = 73 slots.
    UINT32 capacity = handles.NumElements * 24 + 1;
    list.items = static_cast<PropElement*>(MemAlloc(sizeof(PropElement) * capacity));
    if (list.items == nullptr) response = PTP_RESPONSECODE_GENERALERROR;
    for (UINT32 i = 0; list.items != nullptr && i < handles.NumElements; ++i) {
      MtpObject* o = GetObjectMtpDevice(h->pDevice, handles.pElements[i]);
      if (o == nullptr) continue;
      UINT16 f = o->pObjectInfo->ObjectFormat;
      // A specific code gives at most one element per object. Both 0xFFFFFFFF and 0 (which gets
      // here only with a group) go on to the properties supported by the object's format.
      if (code != 0xFFFFFFFFu && code != 0) {
        AddElement(list, handles.pElements[i], f, (UINT16)code, capacity);
        continue;
      }
      SPtpArray supported;
      wGetObjectSuppoprtedObjectProperty(f, &supported);
      for (UINT32 k = 0; k < supported.NumElements; ++k)
        AddElement(list, handles.pElements[i], f, (UINT16)supported.pElements[k], capacity);
      deinitPtpArray(&supported);
    }
  }
  deinitPtpArray(&handles);
  if (response == PTP_RESPONSECODE_OK)
    MtpSendDatasetMtpHandle(h, SizeOfList(list), PackList, &list);
  else
    sendResponseCodeMtpHandle(h, response);
  // Values first, then the block that holds them. After an error count is 0 and items is null, so
  // both steps do nothing.
  for (UINT32 i = 0; i < list.count; ++i) clearMtpPropValue(&list.items[i].value);
  if (list.items != nullptr) MemFree(list.items);
  MtpMainProtectTask(FALSE);
}

// Applies the elements one at a time and stops at the first failure; the elements before it stay
// changed, and the response tells why it stopped.
void setObjectPropListMtpHandle(SMtpHandler* h) {
  sUsbDataContainer d;
  if (!MtpReceiveDataMtpHandle(h, &d, kPropDataMax, PTP_RESPONSECODE_GENERALERROR, 1, 5)) return;
  const UINT8* p = getPayloadDataUsbContainer(&d);
  const UINT32 size = getPayloadSizeDataUsbContainer(&d);
  PtpReader r{p, size, 0, FALSE};
  UINT32 count = r.U32();
  UINT16 response = r.underflow ? PTP_RESPONSECODE_GENERALERROR : PTP_RESPONSECODE_OK;
  for (UINT32 i = 0; response == PTP_RESPONSECODE_OK && i < count; ++i) {
    UINT32 handle = r.U32();
    UINT16 code = (UINT16)r.U16();
    UINT16 type = (UINT16)r.U16();
    if (r.underflow) {
      response = MTP_RESPONSECODE_INVALIDDATASET;
      break;
    }
    UINT32 used = 0;
    UINT16 res;
    if (code == MTP_OBJ_PROPERTYCODE_REPRESENTATIVESAMPLEDATA) {
      // The sample of an audio album is its art: a file of its own.
      MtpObject* o = GetObjectMtpDevice(h->pDevice, handle);
      // The checks run in this order so that the album is touched only when the object exists, is
      // an audio album and the data is a byte array. Their results use the same codes as
      // wUpdateObjectProperty, so one switch serves both.
      res = o == nullptr                                                          ? 0xFFFE
            : o->pObjectInfo->ObjectFormat != MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM ? 0xFFFD
            : type != PTP_DATATYPE_AUINT8                                         ? 0xFFFB
                                          : wSetAlbumArt(o, p + r.pos, size - r.pos, &used);
    } else {
      res = wUpdateObjectProperty(handle, code, type, p + r.pos, size - r.pos, &used);
    }
    switch (res) {
      case 0:
        // The length of a value is known only once it has been consumed, so the reader moves here
        // and not before. After a failure it stays put, which is harmless because the changed
        // response ends the loop.
        r.pos += used;
        break;
      case 0xFFFC:
        SysDebugPrintf(MTP_CODE, "setObjectPropListMtpHandle : access denied\n");
        response = PTP_RESPONSECODE_ACCESSDENIED;
        break;
      case 0xFFFD:
        SysDebugPrintf(MTP_CODE, "setObjectPropListMtpHandle : property not supported\n");
        response = PTP_RESPONSECODE_PROPERTYNOTSUPPORTED;
        break;
      case 0xFFFE:
        SysDebugPrintf(MTP_CODE, "setObjectPropListMtpHandle : invalid object handle\n");
        response = PTP_RESPONSECODE_INVALIDOBJECTHANDLE;
        break;
      case 0xFFFB:
        SysDebugPrintf(MTP_CODE, "setObjectPropListMtpHandle : invalid object format\n");
        response = MTP_RESPONSECODE_INVALIDOBJECTPROPFORMAT;
        break;
      default:
        SysDebugPrintf(MTP_CODE, "setObjectPropListMtpHandle : invalid property value\n");
        response = PTP_INVALID_DEVICEPROP_VALUE;
        break;
    }
    // Runs per element: an object that appears three times in the list is refreshed three times.
    if (res == 0) {
      MtpObject* o = GetObjectMtpDevice(h->pDevice, handle);
      if (o != nullptr) MtpMediaUpdateMetadata(o->ObjectFullPath);
    }
  }
  freeDataUSBContainer(&d);
  sendResponseCodeMtpHandle(h, response);
}

void getObjectPropInterdepConfigMtpHandle(SMtpHandler* h) {
  if (ParamsSet(h, 2, 3)) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  // A format the device does not know has no list.
  if (findElementPtpArray(&h->pDevice->DeviceInfo.ImageFormats, MtpCmdParam(h, 1)) < 0) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_INVALIDCODEFORMAT);
    return;
  }
  // No property depends on another here: an empty list (count 0).
  SPtpArray none;
  initPtpArray(&none, PTP_ARRAY_UINT32);
  // An empty array packs to its count alone, hence 4 bytes.
  MtpSendDatasetMtpHandle(h, 4, PackArray, &none);
}

void sendObjectPropListMtpHandle(SMtpHandler* h) {
  // The size comes as two 32-bit halves, the high one in parameter 4. High 1 and low 0 make
  // 4294967296, which the limit below refuses.
  const UINT64 size = ((UINT64)MtpCmdParam(h, 4) << 32) | MtpCmdParam(h, 5);
  sUsbDataContainer d;
  initDataUSBContainer(&d, h->UsbCommand.Code, h->UsbCommand.TransactionID);
  // The data is received before the size is judged, so a refusal is answered after the data phase
  // has been read.
  BOOL received = receiveDataUsbContainer(&d, h->pDevice->pState, kPropListMax);
  // The second test alone sets the limit, 2147483647 bytes at most; the first just picks the log
  // text. It also ensures that the later cast of the size to UINT32 loses nothing.
  if (size >= 0x100000000ull || size >= 0x80000000ull) {
    SysDebugPrintf(MTP_CODE,
                   size >= 0x100000000ull
                       ? "sendObjectPropListMtpHandle : over 4G bytes file!! file size[%lld]\n"
                       : "sendObjectPropListMtpHandle : over 2G bytes file!! file size[%lld]\n",
                   (long long)size);
    freeDataUSBContainer(&d);
    sendResponseCodeMtpHandle(h, MTP_RESPONSECODE_INVALIDOBJECTPROPVALUE);
    return;
  }
  if (!received) {
    SysDebugPrintf(MTP_CODE, "sendObjectPropListMtpHandle : receiveDataUsbContainer() failed\n");
    freeDataUSBContainer(&d);
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
    return;
  }
  // The list names the object: its file name (0xDC07) is required, the
  // other elements are kept once the object exists.
  const UINT8* p = getPayloadDataUsbContainer(&d);
  const UINT32 length = getPayloadSizeDataUsbContainer(&d);
  // First pass: checks that the whole list can be read and picks out the name, before anything is
  // created. If the name occurs twice, the later one replaces the earlier.
  SPtpString name{};
  BOOL wellFormed =
      WalkList(p, length, [&](UINT32, UINT16 code, UINT16 type, const UINT8* value, UINT32 room) {
        if (code == MTP_OBJ_PROPERTYCODE_OBJECTFILENAME && type == PTP_DATATYPE_STRING)
          unpackPtpString(&name, value, room);
      });
  // NumChars stays 0 when the name is missing, has another type or is empty, so one test covers
  // these cases.
  if (!wellFormed || name.NumChars == 0) {
    freeDataUSBContainer(&d);
    sendResponseCodeMtpHandle(h, MTP_RESPONSECODE_INVALIDDATASET);
    return;
  }
  // The same construction as an ObjectInfo announcement.
  MtpObjectInfo info{};
  info.StorageID = MtpCmdParam(h, 1) == 0 ? h->pDevice->DefaultStorageID : MtpCmdParam(h, 1);
  info.ObjectFormat = (UINT16)MtpCmdParam(h, 3);
  info.ObjectCompressedSize = (UINT32)size;
  info.ParentObject = MtpCmdParam(h, 2);
  info.Filename = name;
  UINT8 dataset[1024];
  UINT32 n = packObjectInfo(&info, dataset, sizeof dataset);
  DATA4SENDOBJECT& rec = h->Data4SendObject;
  // The earlier announcement is copied and the record emptied before the object is built. If
  // construction fails, no stale object is left marked as waiting for data; the copy lets
  // wConstructObjectEntry see the earlier one.
  DATA4SENDOBJECT previous = rec;
  BOOL hadPrevious = rec.bValid && rec.pObject != nullptr;
  rec.pObject = nullptr;
  rec.bValid = FALSE;
  MtpObject* o = nullptr;
  UINT16 res = wConstructObjectEntry(info.StorageID, info.ParentObject,
                                     hadPrevious ? &previous : nullptr, &o, dataset, n);
  UINT16 response = res == 0        ? PTP_RESPONSECODE_OK
                    : res == 0xFFFA ? PTP_RESPONSECODE_STOREFULL
                    : res == 0xFFFC ? PTP_RESPONSECODE_INVALIDSTORAGEID
                    : res == 0xFFFB ? PTP_RESPONSECODE_STOREWRITEPROTECTED
                    : res == 0xFFF6 ? PTP_RESPONSECODE_INVALIDOBJECTHANDLE
                    : res == 0xFFF5 ? PTP_RESPONSECODE_INVALIDPARENT
                    : res == 0xFFF8 ? MTP_RESPONSECODE_INVALIDDATASET
                                    : PTP_RESPONSECODE_GENERALERROR;
  if (response != PTP_RESPONSECODE_OK) {
    freeDataUSBContainer(&d);
    sendResponseCodeMtpHandle(h, response);
    return;
  }
  // The other elements describe the new object: they are kept with it.
  WalkList(p, length, [&](UINT32, UINT16 code, UINT16 type, const UINT8* value, UINT32 room) {
    // Second pass, now that the object exists. The list was proved readable above, so the result
    // of the walk is not needed, and a refused property neither stops the walk nor undoes the
    // object.
    UINT32 used = 0;
    if (code == MTP_OBJ_PROPERTYCODE_REPRESENTATIVESAMPLEDATA)
      wSetAlbumArt(o, value, room, &used);
    else
      wSetNewObjectProperty(o, code, type, value, room, &used);
  });
  freeDataUSBContainer(&d);
  // The record keeps 0 for an object at the root, while the response turns 0 back into
  // PTP_OBJECTHANDLE_ALL.
  UINT32 parent = info.ParentObject == PTP_OBJECTHANDLE_ALL ? 0 : info.ParentObject;
  rec.StoreID = info.StorageID;
  rec.hParentHandle = parent;
  rec.hObjectHandle = o->ObjectHandle;
  const BOOL abstract = info.ObjectFormat >= MTP_FORMATCODE_ABSTRACT_FIRST &&
                        info.ObjectFormat <= MTP_FORMATCODE_ABSTRACT_LAST;
  // bValid stays FALSE when no object data is to follow: for an abstract object of size 0, and for
  // formats that MtpObjectMadeAtOnce accepts. In other cases the record names the object and the
  // size to expect.
  if (!(abstract && size == 0) && !MtpObjectMadeAtOnce(info.ObjectFormat)) {
    rec.bValid = TRUE;
    rec.pObject = o;
    rec.ObjectSize = size;
  }
  h->LastFormatCode = info.ObjectFormat;
  UINT32 params[4] = {info.StorageID, parent == 0 ? PTP_OBJECTHANDLE_ALL : parent, o->ObjectHandle,
                      0};
  sendResponseMtpHandle(h, PTP_RESPONSECODE_OK, 4, params);
}

void getObjectReferencesMtpHandle(SMtpHandler* h) {
  if (ParamsSet(h, 2, 3)) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  const UINT32 handle = MtpCmdParam(h, 1);
  // Loaded before counting, so that the count and the entries read below reflect the loaded
  // references.
  LoadObjectReferencesMtpDeviceRuntime(handle);
  // Called with a null output this returns the number of references, and 0xFFFF for an unknown
  // handle. An entry that cannot be read later is left out, so the array sent may be shorter than
  // this count.
  UINT16 count = wGetObjectReference(handle, 0, nullptr);
  if (count == 0xFFFF) {
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_INVALIDOBJECTHANDLE);
    return;
  }
  SPtpArray a;
  initPtpArray(&a, PTP_ARRAY_UINT32);
  for (UINT32 i = 0; i < count; ++i) {
    UINT32 child = 0;
    if (wGetObjectReference(handle, i, &child) == 0) appendElementPtpArray(&a, child);
  }
  MtpSendDatasetMtpHandle(h, sizeInBytesPtpArray(&a), PackArray, &a);
  deinitPtpArray(&a);
}

void setObjectReferencesMtpHandle(SMtpHandler* h) {
  sUsbDataContainer d;
  if (!MtpReceiveDataMtpHandle(h, &d, kReferencesMax, PTP_RESPONSECODE_GENERALERROR, 2, 3)) return;
  const UINT8* p = getPayloadDataUsbContainer(&d);
  const UINT32 size = getPayloadSizeDataUsbContainer(&d);
  PtpReader r{p, size, 0, FALSE};
  UINT32 count = r.U32();
  // Computed in 64 bits because count + 1 would wrap to 0 for 0xFFFFFFFF. A payload of 12 bytes
  // holds a count of 2, (2 + 1) * 4 = 12, while a count of 3 would need 16 and is refused.
  if (r.underflow || (UINT64)size < ((UINT64)count + 1) * 4) {
    freeDataUSBContainer(&d);
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
    return;
  }
  // One extra slot keeps the allocation above zero for count 0. The handles are copied out so that
  // the container can be freed before the references change.
  auto* handles = static_cast<UINT32*>(MemAlloc(sizeof(UINT32) * (count + 1)));
  for (UINT32 i = 0; handles != nullptr && i < count; ++i) handles[i] = r.U32();
  freeDataUSBContainer(&d);
  const UINT32 handle = MtpCmdParam(h, 1);
  // The existing references go first, so the request replaces the list and does not append to it;
  // a count of 0 therefore empties it.
  if (handles == nullptr || wRemoveObjectReference(handle, 0xFFFFFFFFu) != 0) {
    if (handles != nullptr) MemFree(handles);
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_GENERALERROR);
    return;
  }
  // This loop just logs handles that are unknown or not of the three audio formats. It drops none
  // of them: the full array is passed on.
  for (UINT32 i = 0; i < count; ++i) {
    MtpObject* m = GetObjectMtpDevice(h->pDevice, handles[i]);
    UINT16 f = m != nullptr ? m->pObjectInfo->ObjectFormat : 0;
    if (f != PTP_FORMATCODE_MP3 && f != MTP_FORMATCODE_WMA && f != MTP_FORMATCODE_3GP)
      SysDebugPrintf(MTP_CODE,
                     "setObjectReferencesMtpHandle :pIntRefObject is NULL or different format!!\n");
  }
  wAddObjectReferenceEnhanced(handle, handles, count);
  MemFree(handles);
  // The protection covers the saving alone; the change in memory is complete by then.
  MtpMainProtectTask(TRUE);
  SaveObjectReferencesMtpDeviceRuntime(handle);
  MtpMainProtectTask(FALSE);
  sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_OK);
}
