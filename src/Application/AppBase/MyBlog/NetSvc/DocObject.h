// Request bodies of the blog client. DocObject holds bytes in memory (the
// URL-encoded login form). MultipartDoc is a multipart body of parts with
// their own headers; MultipartFormDoc builds multipart/form-data from text
// fields and a file part. A multipart body is written lazily, chunk by
// chunk as the HTTP service asks: file contents are read piece by piece
// (the file opened and closed for every piece), and a photo to be resized
// is turned into a JPEG in memory only just before the request is sent.
//
// Wire layout (CRLF line ends): for each part "--" boundary CRLF, its
// header lines, an empty line, the data, CRLF; then "--" boundary "--"
// CRLF. Writing consumes the document: each part is deleted once written.
//
// Destruction is virtual, so that the owner of a body (HTTPMsg) frees the
// parts of any multipart body, whatever its type.
//
// Relies on the header list, the file manager, the blog service's MIME
// type of a path and the blog utilities' photo resize.
#pragma once

#include <list>

#include "MHeaders.h"
#include "MemMgr.h"
#include "SysBase.h"

class DocObject {
 public:
  MEM_DECLARE_OPERATORS()
  DocObject();
  virtual ~DocObject();
  DocObject(const DocObject&) = delete;
  DocObject& operator=(const DocObject&) = delete;

  virtual void setDocSize(unsigned long size) { m_docSize = size; }
  virtual unsigned long getDocSize() { return m_docSize; }
  // Copies the whole content when *pLen is at least its size; *pLen
  // becomes the bytes written. 1 when written.
  virtual BOOL writeToBuf(char* buf, int* pLen);

  // Replaces the content with a copy of len bytes; NULL or 0 only frees it.
  void setContent(const char* src, unsigned long len);
  MIMEFieldID getDocType() const { return m_docType; }
  void setDocType(MIMEFieldID type) { m_docType = type; }
  BOOL getDocError() const { return m_bError; }
  BOOL getIsConverted() const { return m_bConverted; }

 protected:
  MIMEFieldID m_docType;
  char* m_content;
  unsigned long m_docSize;
  BOOL m_bError;
  BOOL m_bConverted;
};

class MultipartDoc : public DocObject {
 public:
  MEM_DECLARE_OPERATORS()
  static constexpr int kBoundaryMax = 70;

  class MBody {
   public:
    MEM_DECLARE_OPERATORS()
    MBody();
    ~MBody();
    MBody(const MBody&) = delete;
    MBody& operator=(const MBody&) = delete;

    // Memory data: a copy of len bytes and a terminator.
    void setData(const char* src, unsigned long len, BOOL isFile);
    // A file part: the path (pathLen bytes) and the file's size.
    void setFileData(const char* path, unsigned long fileSize, int pathLen);
    // The resized picture: the part owns `buffer` and is no file any more.
    void setConvertedData(unsigned long len, char* buffer);
    void setIsFile(BOOL isFile) { m_bFile = isFile; }
    BOOL getIsFile() const { return m_bFile; }
    const char* getFilePath() const { return m_bFile ? m_data : nullptr; }
    const char* getData(unsigned long* pLen) const;
    unsigned long getDataLength() const { return m_dataLen; }
    MHeaders* getMHeader() { return m_headers; }
    void setMHeader(MHeaders* headers);
    // "Content-type: type[;charset="..."][;type="..."]" (ids; 26 for none).
    void setCntType(UINT32 type, UINT32 charset, UINT32 typeParam);
    void setSubDoc(MultipartDoc* doc) { m_subDoc = doc; }
    MultipartDoc* getSubDoc() { return m_subDoc; }

    // Writes what fits of the part (its delimiter line and headers only
    // when they fit whole, then data with 2 bytes kept for the closing
    // CRLF); the bytes written. *pDone when the data is complete; *pError
    // when the file can no longer be read.
    int writeData(char* buf, int space, const char* boundaryLine, int boundaryLineLen, BOOL* pDone,
                  BOOL* pError);
    // Reads up to n bytes of the file at the saved offset (opening and
    // closing it); the bytes read; *pError when it cannot be read.
    int writeFile(char* buf, int n, BOOL* pError);

   private:
    MHeaders* m_headers;
    MultipartDoc* m_subDoc;
    char* m_data;  // bytes, or the path of a file part
    BOOL m_bFile;
    unsigned long m_dataLen;
    unsigned long m_written;  // memory data already written
    BOOL m_bFirstRead;
    unsigned long m_offset;
    unsigned long m_left;
  };

  explicit MultipartDoc(const char* boundary);
  ~MultipartDoc() override;

  MBody* createBody();
  void increaseDocSize(unsigned long n) { m_partsSize += n; }
  unsigned long getDocSize() override;
  void setConvertBody(MBody* part) { m_convertPart = part; }
  // Resizes the marked photo part into memory; 1 and *pLen its bytes.
  BOOL imageResizeToBuffer(unsigned long* pLen);
  // Writes what fits into *pLen bytes (the bytes written on return); 1 once
  // the closing delimiter is written.
  BOOL writeToBuf(char* buf, int* pLen) override;

  const char* getBoundaryLine() const { return m_boundaryLine; }
  int getBoundaryLineLength() const { return m_boundaryLen; }

 protected:
  std::list<MBody*> m_parts;
  unsigned long m_partsSize;
  char m_boundaryLine[kBoundaryMax + 3];  // the boundary and CRLF
  int m_boundaryLen;
  MBody* m_convertPart;
  BOOL m_bClosed;
};

class MultipartFormDoc : public MultipartDoc {
 public:
  MEM_DECLARE_OPERATORS()
  explicit MultipartFormDoc(const char* boundary);
  ~MultipartFormDoc() override = default;

  // A text field: form-data;name="<name's string>" with the value.
  void setNameDispos(UINT32 name, const char* value);
  // The file part of `path`; with convert set the photo is resized just
  // before sending and its bytes are counted only then. FALSE when the
  // file's attributes cannot be read.
  BOOL setFileDispos(UINT32 name, UINT32 fileName, const char* path, BOOL convert);
};
