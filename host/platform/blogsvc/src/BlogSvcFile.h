// The blog service's store on the phone's flash (BlogSvcFile.cpp): the
// sites, the site-list version, the accepted disclaimer and the resize
// choice in one file, BLOG_SVC_STORE_FILE.
//
// The file is encoded field by field, little-endian: "BSVC", the format
// version (16 bits, 1), the disclaimer and the resize choice (32 bits
// each), the site-list version (16-bit length and its bytes), the number
// of sites (16 bits), each site (below), then the CRC-32 (IEEE) of every
// byte before it. A site: its id, name, album id, album name, sub-blog id
// and sub-blog name as UCS-2 texts (16-bit length in units, then the
// units), the login type (32 bits), the viewer URL, the logo and title
// image paths and the last media name as UTF-8 texts (16-bit length, then
// the bytes), the preferred mark (8 bits), and the eight posting rules in
// the order of BlogSvcItem, each its required, type, generatable and draft
// characters (8 bits each) and its largest and smallest length (32 bits
// each). Texts longer than their fields are cut to them when read.
//
// Writing replaces the file whole: the new bytes go to the file's name
// with "~", which is closed (flushing it); the old file is then renamed
// to the name with "~old", the sibling takes the name and the old copy
// goes. A power cut at any moment leaves the whole old store or the whole
// new one: a read first settles what a cut left (a sibling beside the old
// copy set aside is whole and takes the name; a sibling alone is a write
// that did not finish and goes). A file that fails its check reads as an
// empty store (and is left on flash as it is until the next write).
//
// Relies on the file manager (only while its component is up: a run
// without a file system keeps the store in memory) and the system base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "blogsvc/BlogSvc.h"

constexpr const char* BLOG_SVC_STORE_FILE = "/User/Blog/BlogSvc.dat";

// What the store keeps, in memory.
struct BlogSvcStore {
  BlogSvcRecord sites[BLOG_SVC_SITE_MAX];
  int count;
  char version[BLOG_SVC_VERSION_MAX + 1];
  INT32 disclaimer;
  INT32 resize;
};

// The bytes of the store as the file holds them.
std::vector<uint8_t> BlogSvcEncodeStore(const BlogSvcStore& store);
// Reads the bytes into *out (emptied first); false, with *out empty, for
// bytes that are not a whole store of this format.
bool BlogSvcDecodeStore(const uint8_t* data, size_t size, BlogSvcStore* out);

// Whether the file manager can be asked now.
BOOL BlogSvcFilesUp();
// Reads the store from its file; FALSE (and *out empty) when there is no
// file, the file system is not up, or the file fails its check.
BOOL BlogSvcReadStore(BlogSvcStore* out);
// Writes the store to its file (replaced whole); FALSE when it could not be
// written (the old file then stands).
BOOL BlogSvcWriteStore(const BlogSvcStore& store);
