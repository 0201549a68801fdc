// Full-text index readers, the index-set facade: TavorinIndex is the one
// entry point through which a search reaches the newer index files. From a
// condition "target|type[,options][|timer]" it learns the index kind,
// creates the matching reader (date, numeric, property, or the timed or
// undated full-text reader chosen by the occurrence file's header), runs the
// search and hands back the reader's hit set. Relies on the flat and
// full-text readers, the hit sets, the progress object and the class
// library's strings and code pages.
#ifndef SEARCHENGINE_INDEXREADER_TAVORININDEX_H
#define SEARCHENGINE_INDEXREADER_TAVORININDEX_H

#include <cstdint>

#include "SearchEngine/IndexReader/IndexReader.h"

// Index kinds a condition's type word names.
enum {
  TVK_IX_TEXT = 0,
  TVK_IX_NUMERIC = 1,
  TVK_IX_DATE = 2,
  TVK_IX_PROPERTY = 3,
  TVK_IX_CODE = 4,
  TVK_IX_NONE = 5
};
// Sub-types of the text kinds: timed records, undated records, unknown.
enum { TVK_SUB_TIMED = 0, TVK_SUB_NOTIME = 1, TVK_SUB_UNKNOWN = 2 };

class TavorinIndex {
 public:
  TavorinIndex();
  // Both call Init (and throw as it does).
  TavorinIndex(const wchar_t* directory, int documents, const wchar_t* tempFolder,
               SByteHitParamStru* params, const wchar_t* condition, const wchar_t* name);
  TavorinIndex(const char* directory, int documents, const char* tempFolder,
               SByteHitParamStru* params, const wchar_t* condition, const char* name);
  ~TavorinIndex();  // ReleaseResults(null)
  TavorinIndex(const TavorinIndex&) = delete;
  TavorinIndex& operator=(const TavorinIndex&) = delete;

  // Releases the reader, stores the set's directory and document count
  // (no directory or a count of 0 throws TvkIndexException), the temporary
  // folder and name (cleared, then taken when given and not empty), the
  // condition (cleared, then taken when given) and the weights (kept when
  // null; not owned). 0.
  int Init(const wchar_t* directory, int documents, const wchar_t* tempFolder,
           SByteHitParamStru* params, const wchar_t* condition, const wchar_t* name);
  int Init(const char* directory, int documents, const char* tempFolder, SByteHitParamStru* params,
           const wchar_t* condition, const char* name);
  // Releases the reader and takes another index-set name (missing or empty
  // throws), and the condition and weights when given. 0.
  int Recycle(const char* name, const wchar_t* condition, SByteHitParamStru* params);

  // True when name and condition are known (stored or given); a given one
  // longer than one character replaces the stored one. Throws without
  // document count or directory.
  bool CanStartSearch(const wchar_t* condition, const char* name);
  // 0 when the type word is known (kind, and property count for "xbit,N"),
  // -1 for an empty condition, an unknown word or a bad count. Fewer than
  // two or more than three parts throw TvkIndexException.
  int AnalyzeCond();
  // Kind of the set's occurrence file: 0 timed, 1 undated, 2 unknown or
  // unreadable. A missing file throws the file layer's text (delete[]).
  int DetectSubType();

  // Runs the search: 0 with *out the reader's hit set (valid until
  // ReleaseResults, Recycle or Init), -111 when the progress object asks
  // to stop (*out still delivered), or the reader's failure with *out
  // null. A search that cannot start, an unknown kind or an unknown
  // occurrence file throw TvkIndexException; the readers' exceptions pass.
  int GetResult(ASearchHits** out, const char* name, TvkProgressControl* progress,
                const wchar_t* condition);
  int GetResult(ASearchHits** out, const wchar_t* name, TvkProgressControl* progress,
                const wchar_t* condition);
  int GetResult(ASearchHits** out, const wchar_t* name, const wchar_t* condition);
  int GetResult(ASearchHits** out, const char* name, const wchar_t* condition);
  int GetResult(ASearchHits** out, const wchar_t* name, TvkProgressControl* progress);
  int GetResult(ASearchHits** out, const char* name, TvkProgressControl* progress);

  // Word positions of one document for a text search; the reader is kept
  // for further documents while condition and name stay the same. -1 for
  // a kind other than text; throws as GetResult does, and without a list.
  int GetOccurencesW(HitPosList* positions, int document, const wchar_t* name,
                     const wchar_t* condition);
  int GetOccurencesA(HitPosList* positions, int document, const char* name,
                     const wchar_t* condition);
  // Releases the reader and its hit set; the entries of a given list are
  // freed and the list emptied. True.
  bool ReleaseResults(HitPosList* positions);
  // Always throws TvkException "NOT Implemented yet !".
  int EstimateHits(const char* name, const wchar_t* condition);

  int GetType() const { return m_type; }
  int GetSubType() const { return m_subType; }
  int GetPropertyCount() const { return m_properties; }
  int GetDocuments() const { return m_documents; }
  const char* GetDirectory() const { return m_directory; }
  const char* GetTempFolder() const { return m_tempFolder; }
  const char* GetName() const { return m_name; }
  const wchar_t* GetCondition() const { return m_condition; }
  SByteHitParamStru* GetParams() const { return m_params; }
  ASearchIndexReader* GetReader() const { return m_reader; }
  // Readers created since construction (what the reuse of GetOccurencesW saves).
  int GetReadersCreated() const { return m_created; }

 protected:
  // Forgets the weights pointer (the owner is about to free them).
  void ClearParams() { m_params = nullptr; }

 private:
  void ReleaseReader();
  void StoreName(const char* name);
  void StoreCondition(const wchar_t* condition);
  // The reader of the analysed kind, sub-type detected for text kinds.
  ASearchIndexReader* CreateReader();

  int32_t m_documents;
  int32_t m_properties;
  int m_type;
  int m_subType;
  char m_directory[4096];
  char m_tempFolder[4097];
  char m_name[4096];
  wchar_t m_condition[TVK_CONDITION_MAX + 1];
  SByteHitParamStru* m_params;
  ASearchIndexReader* m_reader;
  int m_created;
};

// Narrow form of a wide text in the library's narrow page, at most size - 1
// characters; null gives the empty text. Returns out.
char* TvkWideToNarrow(char* out, int size, const wchar_t* text);

#endif
