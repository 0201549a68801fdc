// mkseeds OUT [PROGRAM]: writes the starting corpus of every fuzz target,
// OUT/<target>/<seed>, from files the fixture writer makes (and, given the
// build's program directory, the compiled menus and dialog templates), so
// that each fuzzer starts from valid files instead of from nothing. Inputs
// that carry leading choice bytes (cut points, modes, lengths) get them set
// the way the target reads them, so the seed reaches the reader whole. A
// small installation is kept under OUT/_install: database.ini seeds name its
// directories. Relies on the fixture writer only; never on the engine.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixture/fixture.h"
#include "tests/fixture/fixture_centre.h"
#include "tests/fixture/fixture_dispatch.h"
#include "tests/fixture/fixture_fulltext.h"
#include "tests/fixture/fixture_gazette.h"
#include "tests/fixture/fixture_index.h"
#include "tests/fixture/fixture_io.h"
#include "tests/fixture/fixture_kerhiv.h"
#include "tests/fixture/fixture_links.h"
#include "tests/fixture/fixture_lists.h"
#include "tests/fixture/fixture_online.h"
#include "tests/fixture/fixture_texts2.h"
#include "tests/fixture/fixture_topics.h"
#include "tests/fixture/fixture_words.h"
#include "tests/fixture/fixture_words12.h"
#include "tests/fixture/store_kinds.h"
#include "wirefetch/wirefetch.h"

namespace fs = std::filesystem;

namespace {

// Set once in main before the first seed is written. The functions below append names straight to
// it, so it has to end in a slash.
std::string g_out;
// Errors are counted rather than thrown, so one failing fixture does not keep the other seeds from
// being written. main turns any count above zero into exit code 1.
int g_failures = 0;

// Only reports and counts. The caller decides whether to go on with the next item, leave its
// function, or carry on with what it has.
void fail(const std::string& what) {
  std::fprintf(stderr, "mkseeds: %s\n", what.c_str());
  g_failures++;
}

// Reads in binary, so CRLF and zero bytes survive. A file that cannot be opened gives an empty
// string and a counted failure. The callers do not test for it, so they still write a seed with
// that part empty.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fail("cannot read " + path);
    return std::string();
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names must be unique within a target, because the file is truncated on opening and a second seed
// of the same name replaces the first. A failed open also leaves the stream in error, so the one
// test after the write covers both cases.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  std::string dir = g_out + target + "/";
  fs::create_directories(dir);
  std::ofstream out(dir + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write " + dir + name);
}

// Keeps the low eight bits only: 300 is 0x12C and goes out as 0x2C, that is 44. A length written
// with this function must therefore stay below 256.
std::string byte(unsigned v) { return std::string(1, static_cast<char>(v & 0xFF)); }
// Low byte first, so 300 becomes 2C 01. Bits above the sixteenth are dropped, which means a file
// whose length is stored this way has to be shorter than 65536 bytes.
std::string u16(unsigned v) { return byte(v) + byte(v >> 8); }
// Low half first, and each half low byte first, so 0x01020304 goes out as 04 03 02 01.
std::string u32(std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }

// The choice byte d for which `total * d / den` comes nearest to `at`
// (targets cut their input at such a point).
unsigned cut_byte(size_t at, size_t total, unsigned den) {
  // Tries all 256 values and keeps the smallest one with the least gap. For at 30 of total 100 and
  // den 256, 76 gives 29 and 77 gives 30, so the answer is 77. With a longer total the steps are
  // coarser: for 501 of 1000, 128 gives 500 and 129 gives 503, so the cut lands one byte early. A
  // total of 0 yields 0.
  unsigned best = 0;
  size_t best_gap = SIZE_MAX;
  for (unsigned d = 0; d < 256; d++) {
    size_t got = total * d / den;
    size_t gap = got > at ? got - at : at - got;
    if (gap < best_gap) best_gap = gap, best = d;
  }
  return best;
}

// Scratch space for fixture files that are read back into seeds. main deletes the whole _work
// directory at the end, so no seed may refer to a path in it.
std::string temp_dir(const std::string& name) {
  std::string d = g_out + "_work/" + name + "/";
  fs::create_directories(d);
  return d;
}

// The last line gets its CRLF too, so texts can be joined end to end without two lines running
// together. An empty list gives an empty string.
std::string join_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// ---------------------------------------------------------------------------
// The installation: the markup law (every field the work files read, three
// time states, includes), the click-target laws and a companion database.

struct Install {
  // What to write. title_files later takes a copy of the second database from here and writes it
  // out again under other types.
  xtfix::Installation inst;
  // What was written: the file paths and paragraph texts that database_files reads. Use it only
  // after write_install has returned true.
  xtfix::Written written;
};

// The order of the three databases is relied on elsewhere by position: index 0 is the markup law,
// 1 the click-target laws and 2 the companion. Inserting one in front would send the wrong files
// to the seeds that need links and pictures.
bool write_install(Install* in) {
  // Kept outside _work, which main deletes, because the database.ini seeds go on naming
  // directories in it.
  in->inst.root = g_out + "_install";
  in->inst.databases.push_back(xtfix::markup_database(1));
  in->inst.databases.push_back(xtfix::click_db(2, 2));
  in->inst.databases.push_back(xtfix::companion_db(3, {"A10T0002.TV", "A10T0003.TV"}));
  std::string error;
  if (!xtfix::write_installation(in->inst, &in->written, &error)) {
    fail("installation: " + error);
    return false;
  }
  return true;
}

// Flattens the databases in order into one list, whose positions become the para numbers of the
// seeds. Neighbours in the list can belong to different texts, so a compare_fuzz pair may join the
// end of one text to the start of the next.
std::vector<std::string> all_paragraphs(const xtfix::Written& w) {
  std::vector<std::string> out;
  // The first paragraphs of every text: a long text repeats its forms.
  for (const auto& db : w.databases)
    for (const auto& doc : db.documents)
      for (size_t i = 0; i < doc.paragraph_text.size() && i < 30; i++) out.push_back(doc.paragraph_text[i]);
  return out;
}

// ---------------------------------------------------------------------------

void database_files(const Install& in) {
  // Needs a successful write_install, since databases 0 and 1 and their first documents are
  // indexed below without a check.
  const xtfix::Written& w = in.written;
  std::string ini = slurp(w.ini_path);
  seed("catalog_fuzz", "database.ini", ini);
  // The same with a disc database, an online one with links and a
  // placeholder edition.
  seed("catalog_fuzz", "more.ini",
       ini + "\r\nDATABASENO = 16\r\nDATABASENAME = Online\r\nONLINE = YES\r\nREFERENCE = 1, 2\r\n"
             "LINK = 3\r\nCLOSEDAT = 5a3c\r\nCDROM = YES\r\nCDDIR = cd\\tavorin\\\r\nSELECT = NO\r\n"
             "\r\nDATABASENO = 57\r\nMISSING = YES\r\n");
  seed("platform_paths_fuzz", "ini", byte(12) + ini);
  seed("classlib_codepage_fuzz", "ini", ini);

  // Paragraph texts go to every reader of markup.
  std::vector<std::string> paras = all_paragraphs(w);
  for (size_t i = 0; i < paras.size(); i++) {
    const std::string& p = paras[i];
    // A skipped paragraph still uses up its number, so the other seeds keep their names.
    if (p.size() > 20000) continue;
    std::string n = "para" + std::to_string(i);
    seed("markup_fuzz", n, p);
    seed("layout_fuzz", n, p);
    seed("print_markup_fuzz", n, p);
    seed("export_markup_fuzz", n, p);
    seed("links_fuzz", n, p);
    // Varies the leading bytes with the position: the first is the low eight bits of i, and the
    // third is the letter a for odd i and zero for even i.
    seed("findpara_fuzz", n, byte(i) + byte(3) + byte(i & 1 ? 'a' : 0) + p);
    seed("indexall_fuzz", n, byte(20) + p);
    seed("classlib_codepage_fuzz", n, p);
    // The last paragraph has no neighbour, so it gives no comparison seed; without the bound the
    // index would run past the end. The size of the next paragraph is tested here because its own
    // round has not come yet. The input is both paragraphs and a fixed paragraph reference, split
    // by newlines.
    if (i + 1 < paras.size() && paras[i + 1].size() < 20000)
      seed("compare_fuzz", n, byte(40) + p + "\n" + paras[i + 1] + "\n" + "3. \xA7 (2) b)");
  }

  // Whole texts: for the work files (as the store reader leaves them), the
  // store appender and the change-script builder.
  const auto& law = w.databases[0].documents[0];
  std::string plain = join_lines(law.paragraph_text);
  seed("workfiles_fuzz", "law-plain", byte(1) + plain);
  seed("workfiles_fuzz", "law", byte(1) + xtfix::enciphered_text(law.paragraph_text));
  seed("workfiles_fuzz", "law-include", byte(2 | 8) + xtfix::enciphered_text(law.paragraph_text));
  // localdb_text_fuzz takes its start value from bit 0 of this byte and passes the rest on shifted
  // right by one. So 2 means 0x1000 with 1, and the 3 of the next seed means 0xFFF2 with the same
  // 1.
  seed("localdb_text_fuzz", "law", byte(2) + plain);
  seed("localdb_text_fuzz", "law-open", byte(3) + plain);
  // The target looks for a newline, @@INC and a newline, seven bytes in all. join_lines has
  // already ended the text with CRLF, so the newline in front of the marker is an extra one. It
  // stays with the text as an empty last line, and the include file starts right after the marker.
  seed("localdb_text_fuzz", "includes", byte(2) + join_lines({"@A1~C\xA1m", "El\x94tte @j1,2005,1,0~", "@j2,7,2,12~"}) +
                                            "\n@@INC\n" + join_lines({"Els\x94 be@!~emelt", "M\xA0sodik"}));
  {
    std::string list = "0 0 60 0 fff2 fff2 0 1 #2\r\n1 8 30 1 fff2 fff2 0 1 # A.TV a\r\n2 8 30 1 fff2 fff2 0 1 # B.TV;A.TV b\r\n";
    std::string both = list + plain;
    // The cut is only as fine as a 256th of the whole input. With 25600 bytes one step is 100
    // bytes, so the list may end up to 50 bytes away from the cut.
    seed("optimize_fuzz", "list", byte(cut_byte(list.size(), both.size(), 256)) + both);
  }
  // localdb_script_fuzz hands over the stored base only when the input has an odd number of bytes.
  // This script is 43 bytes long, so it is built against the base although its lines carry their
  // own text.
  seed("localdb_script_fuzz", "new-lines", "1 @qKep1.BMP~#@qKep1.BMP~ k\xA0p\r\n1#@qmasik~\r\n");
  // These lines refer to the base by number, so the length must stay odd for the target to supply
  // one. It is 49 bytes now: 5, 22, 6, 5 and 11. A change by a single byte would make the target
  // pass no base at all.
  seed("localdb_script_fuzz", "base-lines", std::string("0#0\r\n1#\xE9j sor @Pabra.bmp~\r\n0#16\r\n0#0\r\n7#kimarad\r\n"));

  // Title index of the installation: the text for the title-side writers
  // and the loaders; the type-60 records with it for the title readers.
  const auto& db1 = w.databases[0];
  std::string titles = slurp(db1.title_file);
  seed("localdb_titles_fuzz", "titles", titles);
  seed("classlib_textfile_fuzz", "titles", titles);
  // The catalogue's own files of a database: title header, dates, second
  // title header, disc version, information text.
  std::string head = titles.substr(0, titles.find("\r\n") + 2);
  std::string dates = slurp(db1.dir + xtfix::dates_name(1, in.inst.databases[0].type));
  const std::string info = "Adatb\xA0zis: 2010. december\r\n";
  for (unsigned flags : {0u, 0x21u, 0xFEu}) {
    // Bit 0 of the flags adds the second title header and bit 1 the disc version; otherwise the
    // part is empty. Of the three values, 0 has neither, 0x21 has the second header only, and 0xFE
    // has the disc version only.
    std::vector<std::string> p = {head, dates, flags & 1 ? head : "", flags & 2 ? "1002\r\n" : "", info};
    std::string in5 = byte(flags);
    // One length byte for each of the first four parts, so each has to be shorter than 256 bytes.
    // The information text comes last and has no length.
    for (int k = 0; k < 4; k++) in5 += byte(p[k].size());
    seed("catalog_files_fuzz", "files" + std::to_string(flags), in5 + p[0] + p[1] + p[2] + p[3] + p[4]);
  }
  seed("lists_fuzz", "titles", titles);

  // Stores: the pointer and data files as the installation keeps them.
  std::string ptr = slurp(db1.pointer_file), dat = slurp(db1.data_file);
  // The first byte is the reader, numbered as in stores(): kind 8 minus 2 is 6. The record index,
  // the pointer file's length in two bytes, the pointer file and the data file follow. The next
  // seed asks for record 2 of the same pair.
  seed("store_fuzz", "install-kind8", byte(6) + byte(0) + u16(ptr.size()) + ptr + dat);
  seed("store_fuzz", "install-kind8-2", byte(6) + byte(2) + u16(ptr.size()) + ptr + dat);

  // Title look-ups: title text, records and areas of law behind the type
  // and the two cut bytes (type 60 is the third the target offers).
  {
    const auto& db2w = w.databases[1];
    std::string t2 = slurp(db2w.title_file), r2 = slurp(db2w.record_file);
    std::string areas = slurp(db2w.dir + xtfix::areas_name(2));
    size_t body = t2.size() + r2.size() + areas.size();
    unsigned a = cut_byte(t2.size(), body, 256);
    // Where the first cut really falls after rounding. The second byte is a share of what lies
    // behind that point, not of the whole body. With 100 title bytes, 50 record bytes and 50 area
    // bytes, both cut bytes are 128: half of 200, then half of the remaining 100.
    size_t at = body * a / 256;
    seed("title_lookup_fuzz", "click", byte(2) + byte(a) + byte(cut_byte(r2.size(), body - at, 256)) + t2 + r2 + areas);
  }

  // A refreshed title index: title text, records and version file of the
  // first database (the target installs laws of its own; these replace them).
  seed("opened_refresh_fuzz", "titles", byte(0) + titles);
  seed("opened_refresh_fuzz", "records", byte(1) + slurp(db1.record_file));
  seed("opened_refresh_fuzz", "versions", byte(2) + slurp(db1.dir + xtfix::version_name(1)));

  // The picture archive of the click database.
  const auto& db2 = w.databases[1];
  // With an error code given, a missing picture directory yields an empty loop instead of an
  // exception, and simply no picture seeds.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(db2.picture_dir, ec)) {
    std::string name = e.path().filename().string();
    // The length test comes first because size() - 4 is unsigned and would wrap for a shorter
    // name. It also passes over a file called just .ptr, which has no stem to find the data file
    // by.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ptr") == 0) {
      std::string pptr = slurp(e.path().string());
      std::string pdat = slurp(e.path().string().substr(0, e.path().string().size() - 4) + ".dat");
      seed("store_fuzz", "pictures-" + name, byte(0) + byte(1) + u16(pptr.size()) + pptr + pdat);
    }
  }

  // A plain file opened as a document: the click law's paragraphs (links,
  // multi-target links, pictures, footnotes).
  seed("opened_textfile_fuzz", "click", byte(0) + join_lines(w.databases[1].documents[0].paragraph_text));
  seed("opened_textfile_fuzz", "markup", byte(1) + plain);

  // Link lists and click targets.
  std::vector<xtfix::LinkEntry> entries(3);
  // Entry 0 keeps the fixture's defaults. The second names a file with kind 4, and the third is a
  // short-form entry of kind 2 with its bang flag set, so one list mixes the forms.
  entries[1].kind = 4;
  entries[1].file = "A10T0003.TV";
  entries[2].bang = true;
  entries[2].kind = 2;
  entries[2].short_form = true;
  seed("links_fuzz", "list", xtfix::link_list(entries));
  seed("links_fuzz", "list-trailing", xtfix::link_list(entries, true));
  seed("links_fuzz", "name", "A10T0043.TV");
}

void stores() {
  std::string dir = temp_dir("store");
  std::vector<xtfix::StoreText> texts(3);
  texts[0].bytes = "@A1~Els\xA3 sor\r\nM\xA0sodik sor\r\n";
  texts[1].bytes = "Harmadik sor\r\n";
  texts[2].bytes = std::string(300, 'x') + "\r\n";
  // The first two texts are put in the same block, while the third keeps the default block value.
  texts[0].block = texts[1].block = 1;
  for (int kind = 2; kind <= 11; kind++) {
    std::string error;
    if (!xtfix::write_store(kind, texts, dir + "p", dir + "d", &error)) {
      fail("store kind " + std::to_string(kind) + ": " + error);
      // Every kind writes to the same two scratch files. Going on after a failure could send the
      // previous kind's files out under this kind's name.
      continue;
    }
    std::string ptr = slurp(dir + "p"), dat = slurp(dir + "d");
    for (int index : {0, 1}) {
      // Byte 0 picks the reader (modulo 10); its top bit, the kind-10 split.
      unsigned choice = kind == 10 ? 0x80u : static_cast<unsigned>(kind - 2);
      // For kind 10 the choice is 0x80, that is 128, and 128 modulo 10 is 8, the same reader that
      // 10 - 2 would pick, but with the top bit set. The other kinds use the plain difference,
      // such as 7 for kind 9.
      seed("store_fuzz", "kind" + std::to_string(kind) + "-" + std::to_string(index),
           byte(choice) + byte(index) + u16(ptr.size()) + ptr + dat);
    }
  }
  // A pointer length of zero leaves the attachment item to stand where the data file would be. The
  // choice bytes follow the rule of the loop above: 0x80 for kind 10, and 9 for kind 11.
  seed("store_fuzz", "attach10", byte(0x80) + byte(0) + u16(0) + xtfix::attachment_item("Sz\x94veg\r\n", "csatolt", 10));
  seed("store_fuzz", "attach11", byte(9) + byte(0) + u16(0) + xtfix::attachment_item("Sz\x94veg\r\n", "csatolt", 8));
}

void title_files(const Install& in) {
  // The position in this table, not the type number, goes out as the first byte: type 60 is sent
  // as 4. Inserting or reordering entries changes the byte of every type behind the change.
  static const int kTypes[] = {10, 17, 20, 30, 60, 73, 74, 90, 104, 110, 134, 140, 160};
  std::string dir = temp_dir("titles");
  // A copy, so that changing the type in each round leaves the installation's description alone.
  // The titles stay the same for all types and only the index format differs.
  xtfix::Database db = in.inst.databases[1];
  for (size_t i = 0; i < sizeof kTypes / sizeof kTypes[0]; i++) {
    db.type = kTypes[i];
    std::string error;
    if (!xtfix::write_title_index(db, dir, nullptr, &error)) {
      fail("title index type " + std::to_string(kTypes[i]) + ": " + error);
      continue;
    }
    std::string text = slurp(dir + xtfix::title_text_name(db.number));
    std::string rec = slurp(dir + xtfix::title_record_name(db.number, db.type));
    // Both seeds hold the same files behind the type's position, the title text's length and the
    // windowed flag. Types from 135 up, here 140 and 160, also give a seed for
    // localdb_reorder_fuzz. Its first byte 0 makes that target use title file number 1 + (0 & 1),
    // that is 1.
    for (int windowed : {0, 1})
      seed("titles_fuzz", "type" + std::to_string(kTypes[i]) + "-" + std::to_string(windowed),
           byte(i) + u16(text.size()) + byte(windowed) + text + rec);
    // The 20-byte records with their title text, for the rewrite in record order.
    if (kTypes[i] >= 135)
      seed("localdb_reorder_fuzz", "type" + std::to_string(kTypes[i]),
           byte(0) + u16(text.size()) + text + rec);
  }
}

void centre_and_selections() {
  const std::vector<std::string> tree = {
      "1 FEJLEC # @G4~Els\xC5\x91 fejezet",
      "1.1 SZOVEG 1, A10T0002.TV # M\xC3\xA1sodik t\xC3\xB6rv\xC3\xA9ny",
      "1.2 FEJLEC # Alfejezet",
      "1.2.1 CIMMUTATO 1, 01cimmut.mn1 # C\xC3\xADmmutat\xC3\xB3",
      "1.2.2 WORD 1, level.doc # Lev\xC3\xA9l FEJLEC minta",
      "2 FEJLEC # M\xC3\xA1sodik",
      "2.1 WWW 1, http://example.invalid/ # Honlap",
  };
  std::string text = xtfix::centre_text(tree);
  for (int depth = 0; depth < 5; depth += 2) seed("centre_fuzz", "tree" + std::to_string(depth), byte(depth) + text);

  // The topic tree file of the narrowing dialog.
  seed("topictree_fuzz", "tree",
       "0 FEJLEC # A\r\n0.0 FEJLEC # @l150~B\r\n0.0.0 TVK c.tvk # @l300~C\r\n0.0 TVK d.tvk # @l150~D\r\n");
  seed("topictree_fuzz", "markup", "0 FEJLEC #   @b~Al@i~ma\r\n0.0 TVK 00010002.tvk # @l150~B\r\n");

  // Saved selections of a 40-title list, its user file and an export file.
  xtfix::SavedSelection s;
  s.title = "Kiv\xC3\xA1lasztott t\xC3\xB6rv\xC3\xA9nyek";
  s.stamp = 7;
  // One byte for each title of the list. The loop below sets every third from 0 to 39, which marks
  // 14 of the 40.
  s.bytes.assign(40, 0);
  for (int i = 0; i < 40; i += 3) s.bytes[i] = 1;
  s.names = {"A10T0001.TV", "A10T0002.TV", "A09T0112.TV"};
  for (int mode = 0; mode < 5; mode += 2) {
    // The first byte packs the file kind and the mode as kind plus three times mode. Mode 2 gives
    // 6 for the selection and 7 for the user file, and the export seed below is kind 2 in mode 0.
    seed("savedsel_fuzz", "s01-mode" + std::to_string(mode), byte(0 + 3 * mode) + xtfix::saved_selection_bytes(s));
    seed("savedsel_fuzz", "z01-mode" + std::to_string(mode), byte(1 + 3 * mode) + xtfix::user_file_bytes(s));
  }
  seed("savedsel_fuzz", "export", byte(2) + xtfix::export_file_bytes(1, "T\xC3\xA9ma", s.names));
  // An opened title index: an export file to import; topics of years,
  // issuers and words (the laws the target installs are of 1995-2010).
  for (unsigned mode : {0u, 2u}) {
    // Packed like the savedsel_fuzz byte: 1 and 7 for the import in modes 0 and 2, and 2 and 8 for
    // the two online forms below.
    seed("opened_titles_fuzz", "import" + std::to_string(mode),
         byte(1 + 3 * mode) + xtfix::export_file_bytes(1, "T\xC3\xA9ma", {"A10T0008.TV", "095T0001.TV", "A04K0004.KR"}));
    seed("opened_titles_fuzz", "online" + std::to_string(mode),
         byte(2 + 3 * mode) + xtfix::online_data_reply(xtfix::online_package("A10T0008.TV\r\nA04K0004.KR\r\n", "talalat.txt")));
    seed("opened_titles_fuzz", "online-plain" + std::to_string(mode),
         byte(2 + 3 * mode) + xtfix::online_http("<!OKE>\r\nA10T0008.TV\r\nA04K0004.KR\r\n"));
  }
  // A shift binds tighter than an or, so the second byte is 2 | 16 = 18. In the words seed below,
  // 1 | 8 << 2 is 33 and 3 | 1 << 3 is 11.
  seed("opened_titles_fuzz", "years", byte(3) + byte(2 | 4 << 2) + byte(0x35) + byte(0) + byte(3));
  seed("opened_titles_fuzz", "issuer", byte(0) + byte(0) + byte(0) + byte('T') + byte(3) + xtfix::to_cwi2("T\xC3\xB6rv\xC3\xA9ny"));
  seed("opened_titles_fuzz", "words", byte(0) + byte(1 | 8 << 2) + byte(0x10) + byte(0x80) + byte(3 | 1 << 3) +
                                          "\njogszab\xA0ly\nsz\x94veg\nt\x94rv\x82ny");

  // The saved-topic list: system list and a saved selection behind the kind
  // and cut bytes.
  {
    std::string lst = xtfix::system_topic_list({{"rendszer.s01", "Rendszer t\xC3\xA9ma", "2011.03.04"},
                                                {"MASIK.S01", "M\xC3\xA1sodik", "2012.01.01"}});
    std::string sel = xtfix::saved_selection_bytes(s);
    for (unsigned kind = 0; kind < 3; kind++)
      seed("opened_topics_fuzz", "kind" + std::to_string(kind),
           byte(kind) + byte(cut_byte(lst.size(), lst.size() + sel.size(), 256)) + lst + sel);
  }

  // Renumbering tables, 16-bit and 32-bit.
  std::vector<long> entries;
  // Reverses 30 entries and drops those whose position leaves 3 when divided by 7. Position 0 maps
  // to 29 and position 29 to 0, while 3, 10, 17 and 24 hold -1, so the new numbers 26, 19, 12 and
  // 5 do not occur.
  for (long i = 0; i < 30; i++) entries.push_back(i % 7 == 3 ? -1 : 29 - i);
  // The second byte is the number of entries and has to follow the loop above. The same table goes
  // out in both widths, picked by the type number given to the fixture.
  seed("dispatch_renumber_fuzz", "u16", byte(0) + byte(30) + xtfix::renumbering_bytes(entries, 110));
  seed("dispatch_renumber_fuzz", "i32", byte(1) + byte(30) + xtfix::renumbering_bytes(entries, 130));

  // System topic list lines, through the list indexers and comparators.
  seed("lists_fuzz", "topics",
       xtfix::system_topic_list({{"a01.s01", "Els\xC5\x91 t\xC3\xA9ma", "2011.03.04"},
                                 {"B02.S01", "M\xC3\xA1sodik", "2012.01.01"}}));
  // lists_fuzz has no choice byte of its own: it adds 2 to the first byte of the file to get the
  // line size. A list that starts with the digit 1, code 49, is therefore indexed with a line size
  // of 51.
  seed("lists_fuzz", "areas",
       xtfix::list_text({"1.0 TV T\xC3\xB6rv\xC3\xA9ny", "2.0 KR Korm\xC3\xA1nyrendelet", "2009 1 2 3"}));
}

void list_files() {
  std::vector<std::string> lines = {"ad\xC3\xB3", "ad\xC3\xB3 mentess\xC3\xA9g", "ad\xC3\xB3z\xC3\xA1s",
                                    "b\xC3\xADr\xC3\xB3s\xC3\xA1g", "c\xC3\xA9gb\xC3\xADr\xC3\xB3s\xC3\xA1g"};
  xtfix::KeywordFiles k = xtfix::keyword_files(lines);
  std::string order = xtfix::keyword_order_table();
  // Makes the table exactly 256 bytes long, padding or cutting as needed, so that the pointer
  // file's length behind it is at a fixed place.
  order.resize(256, '\0');
  seed("tszo_fuzz", "keywords", order + u16(k.ptr.size()) + k.ptr + k.lst);

  // Gazette issues: begin and index files behind the kind and cut bytes.
  std::vector<xtfix::GazetteIssue> issues(3);
  // The three labels cover a plain number, a number with a letter part and a range. Only the third
  // issue sets its year.
  issues[0].label = "12";
  issues[0].titles = {3, 4, 9};
  issues[1].label = "12/A";
  issues[1].titles = {10};
  issues[2].label = "10-15";
  issues[2].year = 2009;
  issues[2].titles = {1, 2};
  std::string beg, idx;
  xtfix::gazette_files(issues, &beg, &idx);
  size_t total = beg.size() + idx.size();
  for (int kind = 0; kind < 4; kind++)
    seed("gazette_fuzz", "issues" + std::to_string(kind), byte(kind) + byte(cut_byte(beg.size(), total, 256)) + beg + idx);
  for (int pick = 0; pick < 2; pick++)
    seed("kzlinfo_fuzz", "issues" + std::to_string(pick),
         byte(40 + pick) + byte(cut_byte(beg.size(), total, 256)) + beg + idx);

  // The small list families, one file each behind the family byte.
  const std::vector<std::pair<int, std::vector<std::string>>> families = {
      {0, {"1.0 TV T T\xC3\xB6rv\xC3\xA9ny", "1.1 TV T Alkotm\xC3\xA1ny", "2.0 KR K Korm\xC3\xA1nyrendelet"}},
      {1, {"1.0 TV T T\xC3\xB6rv\xC3\xA9ny", "# megjegyz\xC3\xA9s", "3.2 MR M Miniszteri rendelet"}},
      {2, {"Tipp: a Ctrl+T keres.", "M\xC3\xA1sodik tipp."}},
      {3, {"A10T0043.TV Ktv.", "A09T0112.TV Egyesületi tv."}},
      {4, {"1 1 Magyar K\xC3\xB6zl\xC3\xB6ny", "2 Hivatalos \xC3\x89rtes\xC3\xADt\xC5\x91"}},
      {6, {"PS PostScript;lpr;-P", "PCL LaserJet;lp"}},
      {7, {"# c\xC3\xADmek", "DATE=;\xC3\x89vsz\xC3\xA1m", "JOGTER=;Jogter\xC3\xBClet", "TSZO=;T\xC3\xA1rgysz\xC3\xB3",
           "FOCIM=;F\xC5\x91" "c\xC3\xADm", "ALCIM=;Alc\xC3\xADm", "TELJES=;Teljes sz\xC3\xB6veg"}},
  };
  // Family 5 is not in the table because its bytes come from the gazette fixture rather than from
  // list lines; the block below writes it.
  for (const auto& f : families)
    seed("list_families_fuzz", "family" + std::to_string(f.first), byte(f.first) + xtfix::list_text(f.second));
  {
    std::vector<xtfix::GazetteIssue> is(2);
    is[0].label = "12";
    is[0].titles = {3};
    is[1].year = 2009;
    is[1].label = "7/A";
    is[1].titles = {1, 2};
    std::string b, x;
    xtfix::gazette_files(is, &b, &x);
    // Only the begin file is used. The index file is made because the fixture call produces both.
    seed("list_families_fuzz", "family5", byte(5) + b);
  }

  // Comments: index and data behind the cut byte; tips, comments for notes.
  std::vector<xtfix::CommentRecord> recs(2);
  recs[0].name = "A10T0001.TV";
  recs[0].paraid = 0x101;
  recs[0].text = "Els\xC5\x91 megjegyz\xC3\xA9s\nm\xC3\xA1sodik sora";
  recs[1].dbno = 2;
  recs[1].name = "A10T0002.TV";
  recs[1].paraid = 0x102;
  recs[1].text = "R\xC3\xB6vid";
  std::string ci = xtfix::comment_index_bytes(recs), cd = xtfix::comment_data_bytes(recs);
  seed("comment_fuzz", "two", byte(cut_byte(ci.size(), ci.size() + cd.size(), 256)) + ci + cd);
  std::string tips = xtfix::list_text({"Tipp: a Ctrl+T keres.", "M\xC3\xA1sodik tipp.", "Harmadik tipp."});
  size_t rest = tips.size() + ci.size() + cd.size();
  unsigned a = cut_byte(tips.size(), rest, 256);
  // The position the first cut byte really yields, worked out with the same rounding as in
  // cut_byte, so that the second byte can be a share of the remainder. With 60 tip bytes of 200
  // the first byte is 77 and the cut falls at 60. An index of 35 bytes in the remaining 140 then
  // gives 64.
  size_t at = a * rest / 256;
  seed("notes_fuzz", "tips-comments", byte(a) + byte(cut_byte(ci.size(), rest - at, 256)) + tips + ci + cd);

  // Draft legislation: the cross-reference files, line by line.
  xtfix::KerhivFiles kh;
  kh.targets = {{xtfix::day(2010, 1, 1), "A10T0001.TV"}, {xtfix::day(2011, 5, 2), "A10T0002.TV"}};
  kh.keys = {{"2010T43", {{0, {"3-5", "7"}}, {1, {""}}}}, {"2011T2", {{1, {"12"}}}}};
  std::string pt, pr, dt;
  xtfix::kerhiv_contents(kh, &pt, &pr, &dt);
  seed("draftleg_fuzz", "kerhiv", pt + pr + dt);
  seed("draftleg_fuzz", "kerhiv-pt", pt);

  // Plain list and text files with each byte-order mark.
  std::string list = xtfix::list_text(lines);
  seed("lists_fuzz", "keywords", list);
  seed("classlib_textfile_fuzz", "plain", list);
  // The mark has to be a literal of its own. A hex escape runs on over every hex digit that
  // follows, and the e of the first word is one.
  seed("classlib_textfile_fuzz", "utf8", "\xEF\xBB\xBF" + std::string("els\xC5\x91 sor\r\nm\xC3\xA1sodik\r\n"));
  std::string wide = "\xFF\xFE";
  // Puts a zero byte behind each character, which makes little-endian UTF-16 to match the FF FE
  // mark. This holds for ASCII text only; an accented letter would need real conversion.
  for (char c : std::string("elso sor\r\nmasodik\r\n")) wide += std::string(1, c) + std::string(1, '\0');
  seed("classlib_textfile_fuzz", "utf16", wide);
  seed("classlib_journal_fuzz", "messages",
       "#define MSG_OPEN 1 // A f\xE1jl nem nyithat\xF3 meg\r\n#define MSG_SAVE 22 // Mentve\r\n"
       "#define MSG_NONE 0 // nincs\r\n");
}

void word_indexes() {
  const std::string ado = xtfix::to_cwi2("ad\xC3\xB3"), adozas = xtfix::to_cwi2("ad\xC3\xB3z\xC3\xA1s");
  const std::string torveny = xtfix::to_cwi2("t\xC3\xB6rv\xC3\xA9ny");
  std::string dir = temp_dir("words");
  std::string error;

  // Third and fourth generation: .beg, .dix, .idx, .bex behind three cuts.
  for (int gen : {3, 4}) {
    xtfix::WordIndex34 w;
    w.generation = gen;
    // Only the fourth generation is written compressed, so the two rounds differ in storage as
    // well as in generation.
    w.compress = gen == 4;
    w.words = {{ado, {{1, 0, 2}, {3, 1, 0, true}}}, {adozas, {{2, 4, 1}}}, {"ab", {{1, 0, 0}}},
               {"cd", {{1, 0, 1}, {4, 2, 3, false, true}}}, {torveny, {{2, 0, 5}}}};
    if (!xtfix::write_words34(w, dir, "w", &error)) {
      fail("words34: " + error);
      // Both generations use the same file names in one directory, so the files have to be read
      // back before the next round, and a failed round must not reach the reading below.
      continue;
    }
    std::string beg = slurp(dir + "w.beg"), dix = slurp(dir + "w.dix"), idx = slurp(dir + "w.idx"),
                bex = slurp(dir + "w.bex");
    std::string in = beg + dix + idx + bex;
    // Each cut is the end of a file counted from the start of the whole input, unlike the chained
    // cuts of title_lookup_fuzz. Files of 10, 20, 30 and 40 bytes end at 10, 30 and 60 of 100,
    // which gives 26, 77 and 153. The last file runs to the end and needs no cut.
    std::string cuts = byte(cut_byte(beg.size(), in.size(), 255)) +
                       byte(cut_byte(beg.size() + dix.size(), in.size(), 255)) +
                       byte(cut_byte(beg.size() + dix.size() + idx.size(), in.size(), 255));
    seed("szotar_fuzz", "gen" + std::to_string(gen), byte(gen == 3 ? 3 : 4) + cuts + in);
    // The cut values are the ones used above, but here the three cuts come first and the choice
    // byte last, the reverse of szotar_fuzz.
    for (int q = 0; q < 4; q++)
      seed("words34_fuzz", "gen" + std::to_string(gen) + "-q" + std::to_string(q),
           byte(cut_byte(beg.size(), in.size(), 255)) + byte(cut_byte(beg.size() + dix.size(), in.size(), 255)) +
               byte(cut_byte(beg.size() + dix.size() + idx.size(), in.size(), 255)) + byte(q) + in);
  }

  // Record dictionaries of the oldest types: .dic, start table, .idx.
  for (int type : {8, 20, 30}) {
    xtfix::RecordDictionary d;
    d.words = {"ab", ado, adozas, torveny};
    // Type 8 keeps its start table in a .dix file, while 20 and 30 use .beg. The name set here is
    // also used to read the table back.
    d.start_ext = type <= 11 ? ".dix" : ".beg";
    d.start_size = type == 30 ? 196 : 148;
    if (!xtfix::write_record_dictionary(d, dir, "r", &error)) {
      fail("record dictionary: " + error);
      continue;
    }
    std::string dic = slurp(dir + "r.dic"), start = slurp(dir + "r" + d.start_ext), idx = slurp(dir + "r.idx");
    std::string in = dic + start + idx;
    unsigned pick = type == 8 ? 0 : type == 20 ? 1 : 17;  // 17: type 30 with a 196-byte table
    // There are three files but room for three cuts, so the last cut is 255: total * 255 / 255 is
    // the whole length, and the fourth part is empty.
    seed("szotar_fuzz", "records" + std::to_string(type),
         byte(pick) + byte(cut_byte(dic.size(), in.size(), 255)) +
             byte(cut_byte(dic.size() + start.size(), in.size(), 255)) + byte(255) + in);
  }

  // First and second generation: .dix then .idx behind the cut; the prefix
  // table is spread by the target itself.
  for (int gen : {1, 2}) {
    xtfix::WordIndex12 w;
    w.generation = gen;
    w.prefix = 2;
    w.words = {{ado, {{1, 0, 2}, {3, 1, 0}}}, {adozas, {{2, 4, 1}}}, {torveny, {{2, 0, 5}, {3, 0, 1}}}};
    if (!xtfix::write_words12(w, dir, dir, "v", &error)) {
      fail("words12: " + error);
      continue;
    }
    std::string dix = slurp(dir + "v.dix"), idx = slurp(dir + "v.idx");
    std::string in = dix + idx;
    // Bit 0 is set for the second generation only, and a number sits in the bits above it.
    // Generation 2 gives 1 | 4 = 5 and generation 1 gives 2.
    unsigned form = gen == 2 ? (1u | (2u << 1)) : (1u << 1);
    for (int q : {0, 1, 5})
      seed("words12_fuzz", "gen" + std::to_string(gen) + "-q" + std::to_string(q),
           byte(cut_byte(dix.size(), in.size(), 255)) + byte(form) + byte(q) + byte(q % 6) + byte(3) + in);
  }

  // Phrase index: .idx, .dic, .dir behind the cuts and choice bytes.
  xtfix::PhraseIndex p;
  p.words = {{ado, {{1, 0, 2}, {2, 1, 3}}}, {adozas, {{1, 0, 3}}}, {"abc", {{2, 0, 0}}}};
  p.titles = {0, 3, 7};
  if (xtfix::write_phrase(p, dir, dir, "p", &error)) {
    std::string idx = slurp(dir + "p.idx"), dic = slurp(dir + "p.dic"), dirf = slurp(dir + "p.dir");
    std::string in = idx + dic + dirf;
    // The four bytes behind the cuts are 0, 0, 3, 1 for the first seed, then 1, 1, 0, 2 and 5, 2,
    // 0, 3. Only the first has a nonzero third byte.
    for (int w = 0; w < 3; w++)
      seed("phrase_fuzz", "words" + std::to_string(w),
           byte(cut_byte(idx.size(), in.size(), 255)) + byte(cut_byte(idx.size() + dic.size(), in.size(), 255)) +
               byte(w == 2 ? 5 : w) + byte(w) + byte(w == 0 ? 3 : 0) + byte(1 + w) + in);
  } else {
    fail("phrase: " + error);
  }
}

// Writes the low 16 bits of each character, low byte first, so an accented o, 0xF3, becomes F3 00.
// Characters above 0xFFFF are cut and not split into surrogate pairs, so the texts given must stay
// below that.
std::string utf16(const std::wstring& s) {
  std::string out;
  for (wchar_t c : s) out += u16(static_cast<unsigned>(c));
  return out;
}

void index_sets() {
  // Text index sets, timed and undated, with and without the dictionary walk.
  for (bool timed : {true, false}) {
    xtfix::FtIndexPlan plan;
    plan.timed = timed;
    std::vector<xtfix::FtOcc> o1 = {{1}, {3, 0, 2, 0, 4}}, o2 = {{1, 1, 0, 0, 1}, {2}}, o3 = {{2, 0, 1, 0, 3}};
    // The list o1 is used for both the word a and the word b, so both carry this dated occurrence.
    o1[1].from = 0x20050101;
    plan.words = {{L"a", o1}, {L"ab", o2, xtfix::BlockForm::Deflate}, {L"abc", o3, xtfix::BlockForm::Bzip2},
                  {L"b", o1}, {L"c", o2}};
    xtfix::FtIndexFiles f = xtfix::ft_index_files(plan);
    // Three lengths of two bytes each; the fourth file, xidx, is put last and has none.
    std::string head = u16(f.xbeg.size()) + u16(f.xdix.size()) + u16(f.xdxi.size());
    for (int cond = 0; cond < 4; cond++) {
      // The condition number sits in bits 2 and 3, 16 marks the undated set, and 32 is added for
      // odd conditions. Undated with condition 3 is 12 | 16 | 32 = 60, and timed with condition 0
      // is 0.
      unsigned mode = (cond << 2) | (timed ? 0 : 16) | (cond & 1 ? 32 : 0);
      seed("index_fulltext_fuzz", std::string(timed ? "timed" : "undated") + std::to_string(cond),
           byte(mode) + head + f.xbeg + f.xdix + f.xdxi + f.xidx);
    }
  }

  // Date, numeric and property indexes.
  xtfix::IndexHeader h;
  h.type = "xido";
  h.name = "f";
  // Set by hand to the number of records that follow, here and again for the numbers and
  // properties. Change it together with the list.
  h.count = 3;
  // Dates are written with one hex digit for each decimal digit, so 0x20050301 is 1 March 2005 and
  // plain integer order is calendar order.
  std::vector<xtfix::TimedRecord> dates = {{0x20050101, 1}, {0x20050301, 7, 0x20050101}, {0x20051231, 40}};
  seed("index_flat_fuzz", "dates", byte(24) + xtfix::timed_index_bytes(h, dates));
  // The same bytes again with 3 added to the first byte: 24 and 27 for dates, 25 and 28 for
  // numbers. For properties, widths 1 and 2 send 26 and width 4 sends 29.
  seed("index_flat_fuzz", "dates2", byte(27) + xtfix::timed_index_bytes(h, dates));
  h.type = "xnum";
  // The values rise in signed order. The -3 is stored as 0xFFFFFFFD, so a reader comparing them as
  // unsigned would find the first record out of order.
  std::vector<xtfix::TimedRecord> nums = {{static_cast<uint32_t>(-3), 2}, {0, 5}, {5, 9}, {7, 100}};
  h.count = 4;
  seed("index_flat_fuzz", "numbers", byte(25) + xtfix::timed_index_bytes(h, nums));
  seed("index_flat_fuzz", "numbers2", byte(28) + xtfix::timed_index_bytes(h, nums));
  h.type = "xbit";
  std::vector<int32_t> props;
  // The values run through -1 to 7 and start over, so they fit a signed byte and the same list can
  // be stored in all three widths.
  for (int i = 0; i < 112; i++) props.push_back(i % 9 - 1);
  h.count = 112;
  for (int width : {1, 2, 4})
    seed("index_flat_fuzz", "property" + std::to_string(width), byte(26 + 3 * (width == 4)) + xtfix::property_index_bytes(h, width, props));

  // Block files: the first block's place behind the record length.
  h.type = "xidx";
  h.name = "b";
  const xtfix::BlockForm forms[] = {xtfix::BlockForm::Plain, xtfix::BlockForm::Deflate, xtfix::BlockForm::Bzip2};
  // The position of a length in this array, not the length itself, goes into the low bits of the
  // seed's first byte: 20 is sent as 0 and 4 as 3.
  const int lens[] = {20, 12, 8, 4};
  for (int l = 0; l < 4; l++)
    for (xtfix::BlockForm form : forms) {
      std::vector<xtfix::BlockRef> refs;
      std::vector<xtfix::BlockSpec> blocks = {{xtfix::block_records(40, lens[l], 5), form},
                                              {xtfix::block_noise(3, lens[l], 9), xtfix::BlockForm::Plain}};
      // Also fills refs with the place of each block, so the seed below can only be put together
      // after this call.
      std::string file = xtfix::block_file_bytes(h, blocks, &refs);
      // Adds 4 for a deflated first block: records of 8 bytes, at position 2, give 6 when deflated
      // and 2 otherwise. Plain and bzip2 blocks share the same first byte, so that byte alone does
      // not tell them apart.
      seed("index_blocks_fuzz", "len" + std::to_string(lens[l]) + "-form" + std::to_string(static_cast<int>(form)),
           byte(l | (form == xtfix::BlockForm::Deflate ? 4 : 0)) + u32(refs[0].offset) + u32(refs[0].length_word) +
               file);
    }

  // The condition strings and the weights file of the facade.
  std::string weights = xtfix::ft_hitrates_inix(xtfix::ft_default_weights());
  seed("index_facade_fuzz", "weights", byte(1) + weights);
  // The seeds are named by the length of the condition: 18, 47, 31 and 10. A new string of one of
  // these lengths would overwrite the older seed.
  for (const wchar_t* c : {L"ad\u00f3*|text|20050101", L"'a b' c|text,dist:3,keeporder|20050101-20060101",
                           L"20050101x20051231|xido|20050301", L"3,7|xbit|x"})
    seed("index_facade_fuzz", "cond" + std::to_string(std::wstring(c).size()), byte(0) + utf16(c));
  seed("classlib_inix_fuzz", "weights", weights);
  seed("classlib_xml_fuzz", "weights", weights);

  // Compression containers and raw streams.
  std::string raw = xtfix::block_records(60, 12, 7);
  for (xtfix::BlockForm form : forms)
    seed("classlib_container_fuzz", "form" + std::to_string(static_cast<int>(form)), xtfix::block_stored(raw, form));
  std::string text = join_lines({"Els\x94 sor", "M\xA0sodik sor", std::string(200, 'a')});
  for (unsigned limit = 0; limit < 4; limit++) {
    seed("inflate_fuzz", "deflate" + std::to_string(limit), byte(limit) + xtfix::deflate_raw(text, 9));
    seed("inflate_fuzz", "bzip2-" + std::to_string(limit), byte(limit) + xtfix::bzip2_compress(text));
  }
}

void online_replies() {
  std::string bmp = xtfix::make_bmp8(8, 4, 1);
  std::string title = "0 0 60 0 fff2 fff2 0 1 #2\r\n1 8 30 1 fff2 fff2 0 1 # A10T0001.TV a\r\n"
                      "2 8 30 1 fff2 fff2 0 1 # A10T0002.TV b\r\n";
  std::string package_title = xtfix::online_package(title, "01cimmut.mn1");
  std::string package_bmp = xtfix::online_package(bmp, "kep.bmp");
  std::string package_cal = xtfix::online_package(std::string(64, '\x01'), "01naptar.dat");
  // loaders_reply_fuzz picks its loader by the first byte modulo 4: 0 a data file, 1 a picture, 2
  // the title index and 3 a text. The names inside the packages are the ones that target works
  // with, such as 01naptar.dat and kep.bmp.
  seed("loaders_reply_fuzz", "kerhiv", byte(0) + xtfix::online_data_reply(package_cal));
  seed("loaders_reply_fuzz", "bitmap", byte(1) + xtfix::online_data_reply(package_bmp));
  seed("loaders_reply_fuzz", "titles", byte(2) + xtfix::online_data_reply(package_title));
  // The first line names a picture, so the text loader has something to put in the picture list
  // whose bounds the target checks. The script goes out both packaged and bare.
  const std::string script = "1#@A1~C\xA1m@qkep.bmp~\r\n1#Els\x94 sor\r\n1#M\xA0sodik sor@y3,0~\r\n";
  seed("loaders_reply_fuzz", "text", byte(3) + xtfix::online_data_reply(xtfix::online_package(script, "A10T0001.TV")));
  seed("loaders_reply_fuzz", "text-plain", byte(3) + xtfix::online_data_reply(script));
  seed("online_reply_fuzz", "package", xtfix::online_data_reply(package_title));
  seed("online_reply_fuzz", "version", xtfix::online_http("<!OKE>\r\n1002\r\n"));
  seed("online_reply_fuzz", "error", xtfix::online_http("<!ERR>\r\nNincs jogosults\xA0g\r\n"));
  for (unsigned chunk : {0u, 7u, 63u})
    seed("wirefetch_scan_fuzz", "reply" + std::to_string(chunk), byte(chunk) + xtfix::online_data_reply(package_bmp));

  // What the helper reads after the handshake: four counted strings and the
  // request record.
  std::string params;
  // The count includes the closing zero: jelszo has 6 letters and is sent as 7, the letters and a
  // zero. The empty string is sent as 1 and a single zero.
  for (std::string s : {"felhasznalo", "jelszo", "", "8080"}) params += u32(s.size() + 1) + s + std::string(1, '\0');
  // The braces leave no member indeterminate. This matters because the whole record is copied out
  // as raw bytes below, including members not set here.
  WfRequest r{};
  r.command = 5;
  r.value = 77;
  r.kind = 20;
  std::snprintf(r.request, sizeof r.request, "GET /cgi-bin/tavorin?x=1 HTTP/1.0");
  std::snprintf(r.params, sizeof r.params, "03,03cimmut.mn1");
  std::snprintf(r.outfile, sizeof r.outfile, "/tmp/reply.$$$");
  // The record goes out in the memory layout of this build, so the seed fits only a reader
  // compiled with the same structure. After a change to WfRequest the corpus has to be made again.
  seed("wirefetch_params_fuzz", "request", params + std::string(reinterpret_cast<const char*>(&r), sizeof r));
}

void pictures() {
  const std::string bmps[] = {xtfix::make_bmp(5, 3, 1),           xtfix::make_bmp8(7, 4, 2),
                              xtfix::make_bmp(16, 16, 3),         xtfix::make_bmp8(1, 1, 0),
                              xtfix::make_bmp_packed(9, 5, 1, 4), xtfix::make_bmp_packed(13, 3, 2, 1)};
  for (size_t i = 0; i < sizeof bmps / sizeof bmps[0]; i++) {
    seed("bmp_fuzz", "bmp" + std::to_string(i), bmps[i]);
    seed("print_bmp_fuzz", "bmp" + std::to_string(i), bmps[i]);
  }
}

// XPM text of a w x h picture with the given colours, cpp characters a
// pixel, the pixels running through the colours.
std::string xpm_text(int w, int h, const std::vector<std::string>& colours, int cpp) {
  // Builds the letters that stand for colour i: with two characters a pixel, colour 0 is ab, 1 is
  // bc and 25 is za. The letters repeat after 26, so a longer colour list would give two colours
  // the same key.
  auto key = [cpp](size_t i) {
    std::string k;
    for (int c = 0; c < cpp; c++) k += static_cast<char>('a' + (i + c) % 26);
    return k;
  };
  std::string t = "/* XPM */\nstatic char *kep[] = {\n\"" + std::to_string(w) + " " + std::to_string(h) + " " +
                  std::to_string(colours.size()) + " " + std::to_string(cpp) + "\",\n";
  for (size_t i = 0; i < colours.size(); i++) t += "\"" + key(i) + " c " + colours[i] + "\",\n";
  for (int y = 0; y < h; y++) {
    t += "\"";
    // Runs the colours diagonally: with colours a and b, a row of four starts abab and the next
    // one baba. The colour list must not be empty, as its size is the divisor.
    for (int x = 0; x < w; x++) t += key(static_cast<size_t>(x + y) % colours.size());
    t += y + 1 < h ? "\",\n" : "\"\n";
  }
  return t + "};\n";
}

// The font catalogue's cache file: header, font path, then per list its
// (height, name) entries, ended by -1 when shorter than 50.
std::string font_cache(const std::vector<std::string>& path, int per_list) {
  std::string t = "TavoRIN X Window font storage file\n";
  // Brings the header to a fixed 60 bytes. The text with its newline takes 35, so 25 zero bytes
  // follow.
  t.resize(60, '\0');
  t += u32(static_cast<std::uint32_t>(path.size()));
  for (const std::string& p : path) t += p + "\n";
  for (int l = 0; l < 28; l++) {
    // Heights out of order, as a hand-edited file may have them.
    for (int e = 0; e < per_list; e++) {
      // Steps by 7 within 6 to 45: 6, 13, 20, 27, 34, 41, then 8. After 40 entries the heights
      // repeat, so a full list of 50 has its first ten heights twice.
      int height = 6 + (e * 7) % 40;
      t += u32(static_cast<std::uint32_t>(height)) + "-misc-fixed-medium-r-normal--" + std::to_string(height) +
           "-120-75-75-c-60-iso8859-" + std::to_string(1 + l % 2) + "\n";
    }
    if (per_list < 50) t += u32(0xFFFFFFFFu);
  }
  return t;
}

void pictures_and_fonts() {
  seed("xpm_fuzz", "two-colours", xpm_text(4, 3, {"#000000", "None"}, 1));
  seed("xpm_fuzz", "icon", xpm_text(16, 16, {"#FFFFFF", "#C0C0C0", "red", "None"}, 2));
  const std::vector<std::string> path = {"/usr/share/fonts/X11/misc", "built-ins"};
  // The first byte matches the number of path entries written into the cache: 2 here, and 0 in the
  // seed without a path.
  seed("fontcat_cache_fuzz", "two-a-list", byte(2) + font_cache(path, 2));
  seed("fontcat_cache_fuzz", "full-lists", byte(2) + font_cache(path, 50));
  seed("fontcat_cache_fuzz", "no-path", byte(0) + font_cache({}, 1));
}

// The helper's status records as the client reads them from its pipe, and
// its settings file.
void helper_status() {
  std::string block = "reply.dat";
  // Two fields of 128 bytes, each padded with zeros. The padding has to come before the next name
  // is appended, since it puts that name at offset 128.
  block.resize(128, '\0');
  block += "A10T0043.TV";
  block.resize(256, '\0');
  std::string start = byte(4) + byte(5) + byte(2) + u32(2 * 40) + byte(3) + byte(2) + u32(2 * 120 + 1);
  seed("online_status_fuzz", "done", start + byte(0) + u32(10) + block);
  seed("online_status_fuzz", "failed", byte(4) + byte(1) + u32(4));
  seed("online_status_fuzz", "http", start + byte(1) + u32(404));
  // Ends 40 bytes into the 256-byte block, so the reader meets the end of its input in the middle
  // of a record.
  seed("online_status_fuzz", "cut", start + byte(0) + u32(10) + block.substr(0, 40));
  seed("online_settings_fuzz", "lf", "User=anna\nProxyAddress=proxy.example.hu\nProxyPort=8080\n");
  seed("online_settings_fuzz", "crlf", "ProxyPort=3128\r\nUser=b\xE9la\r\n");
}

// A print settings file in its fixed layout (mode, file name, active
// command, 50 commands, active paper, custom size).
std::string print_settings(int mode, const std::vector<std::pair<std::string, std::string>>& commands) {
  // Makes a field of a fixed size that always ends in a zero: the text is cut to one byte less
  // than the field, so 300 keeps at most 299 characters.
  auto field = [](const std::string& text, size_t size) {
    std::string f = text.substr(0, size - 1);
    f.resize(size, '\0');
    return f;
  };
  std::string t = u32(static_cast<std::uint32_t>(mode)) + field("tavorin.ps", 256) +
                  field(commands.empty() ? "" : commands[0].first, 300);
  // Writes all 50 slots whatever the list holds. An empty slot is 300 + 4097 = 4397 zero bytes, so
  // the file always has the same length of 220718 bytes. Commands past the fiftieth are left out.
  for (size_t i = 0; i < 50; i++)
    t += i < commands.size() ? field(commands[i].first, 300) + field(commands[i].second, 4097) : std::string(4397, '\0');
  return t + field("Egyedi", 300) + u32(148) + u32(210);
}

void settings() {
  seed("inifile_fuzz", "settings",
       "[Rendszer]\r\nNyelv=1\r\nk1=regi\r\n\r\n[Nagyitas]\r\nCimmutato=135\r\n\r\n"
       "[Egyedi]\r\ncimmut_text=1f3a\r\n; megjegyz\xE9s\r\n");
  // The same keys with values that do not parse cleanly: a number with a letter behind it, letters
  // that are not hex digits, and a key with no equals sign.
  seed("inifile_fuzz", "values", "[Nagyitas]\r\nCimmutato=-7x\r\n[Egyedi]\r\ncimmut_text=zz\r\n[Rendszer]\r\nNyelv\r\n");
  std::string qiro =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF8\"?><AutodlDescriptor><Connection>"
      "<Parameter Name=\"Freq\">1</Parameter><Parameter Name=\"Hour\">12</Parameter>"
      "<Parameter Name=\"Minute\">30</Parameter><Parameter Name=\"HostName\">127.0.0.1</Parameter>"
      "<Parameter Name=\"Port\">80</Parameter><Parameter Name=\"TavorinUser\">anna</Parameter>"
      "<Parameter Name=\"Proxy\"></Parameter><Parameter Name=\"ProxyUser\">pu</Parameter></Connection>"
      "<File2Watch><Parameter Name=\"01cimmut.mn1\">1</Parameter></File2Watch>"
      "<TVK2Watch><Parameter Name=\"A10T0001.TV\">2</Parameter></TVK2Watch>"
      "<DBASE2Watch><Parameter Name=\"01\">1</Parameter></DBASE2Watch></AutodlDescriptor>";
  seed("qiro_fuzz", "settings", qiro);
  // The zero byte between the two arguments is added as a character. Inside a literal it would end
  // the string there, and the second argument would be lost.
  seed("cmdline_fuzz", "login", std::string("/A") + '\0' + "anna@titok");
  seed("cmdline_fuzz", "test", "/TEST:3");
  seed("cmdline_fuzz", "switches", std::string("/rx") + '\0' + "/M");
  seed("print_settings_fuzz", "file", print_settings(0, {}));
  seed("print_settings_fuzz", "commands",
       print_settings(1, {{"El\x94n\x82zet", "cat >/tmp/tmp.ps;gv -a4 /tmp/tmp.ps"}, {"Default printer", "lpr"}}));
  seed("print_command_fuzz", "lpr", "lpr -P \"HP LaserJet 4\" -o media=A4");
  seed("print_command_fuzz", "two", "ps2pdf - >\"/tmp/ki menet.pdf\"; lp -d nyomtato");
  seed("print_command_fuzz", "redirect", "cat > out.ps");
  seed("classlib_inix_fuzz", "qiro", qiro);
  seed("classlib_xml_fuzz", "qiro", qiro);
  seed("platform_paths_fuzz", "paths", byte(6) + "C:\\ADAT\\$HOME\\DB\\01\\*.TV;${XTFUZZ}/kuka/;..\\cd\\A?0*.mn1");
  // Pattern and text are split by a zero byte, added as a character for the same reason as in the
  // cmdline_fuzz seeds.
  seed("classlib_wildcard_fuzz", "star", std::string("ad*s") + '\0' + "ad\xF3s");
  seed("classlib_wildcard_fuzz", "question", std::string("t?rv\xE9ny*") + '\0' + "t\xF6rv\xE9nyek");
}

// The build's compiled menus, dialog templates and registry.
void program_files(const std::string& program) {
  // One line with four filled fields, one with empty fields and one with no separator. It needs no
  // program directory, so it is written before the test below.
  seed("app_registry_fuzz", "kerhiv",
       "A10T0001.TV;A10T0002.TV;els\xF5 mez\xF5;m\xE1sodik\r\n2010T43;;;\r\nsor pontosvessz\xF5 n\xE9lk\xFCl\r\n");
  if (program.empty()) return;
  // A build without this file is not a failure: the seed is left out and the exit code is
  // unaffected. The same goes for the menus and templates below.
  if (fs::exists(program + "/xtavorin.rg")) seed("app_registry_fuzz", "registry", slurp(program + "/xtavorin.rg"));
  for (const char* name : {"source/def.mnu", "source/def.rs"}) {
    std::string p = program + "/" + name;
    // Only the last part of the path becomes the seed's name. seed() creates the target's
    // directory but no deeper one, so a name with source/ in it could not be opened.
    if (fs::exists(p)) seed("resfile_fuzz", fs::path(name).filename().string(), slurp(p));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mkseeds OUT [PROGRAM]\n");
    return 2;
  }
  g_out = xtfix::io::with_slash(argv[1]);
  // Deletes everything under OUT, so that no seed of an earlier run remains. Never point it at a
  // directory that holds anything else, such as a corpus a fuzzer has already grown.
  fs::remove_all(g_out);
  fs::create_directories(g_out);
  Install in;
  // Only these two writers need the installation. If it fails, the others still run and the exit
  // code reports the gap.
  if (write_install(&in)) {
    database_files(in);
    title_files(in);
  }
  stores();
  centre_and_selections();
  list_files();
  word_indexes();
  index_sets();
  online_replies();
  pictures();
  pictures_and_fonts();
  helper_status();
  settings();
  program_files(argc > 2 ? argv[2] : "");
  // Comes after all the writers, because the scratch files are read back while the seeds are put
  // together. OUT/_install stays.
  fs::remove_all(g_out + "_work");
  return g_failures ? 1 : 0;
}
