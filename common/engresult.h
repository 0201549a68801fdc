// Common module: the engine-result messages (the ret_xl_* checks) and the
// services object the application installs for the engine: its message box,
// the progress step on the status line and the abort poll of the abort box.
// Relies on the message box (common/msgbox), the function registry's program
// type, the toolkit's status line and abort box and its program launcher.
//
// Every check takes an engine result and answers 0 when the caller may go
// on, -1 when it must stop; it shows at most one "Figyelem" box with a fixed
// Hungarian text (translated by the message box). The three checks the
// engine itself calls (ret_xl_cimmut_open, ret_xl_text_opencimmut,
// ret_xl_cimmut_topic) are members of the services object and reached
// through the engine's functions of those names.
#ifndef XT_COMMON_ENGRESULT_H
#define XT_COMMON_ENGRESULT_H

#include "common/msgbox.h"
#include "engine/platform/service_slot.h"

// The services of the program: AppServices with the real progress step
// (two status-line steps, each handling only the status line's and the
// abort box's events for 50 ms) and abort poll (the abort box's button).
class AppEngineServices : public AppServices {
 public:
  int xl_waitfv(int a, int b, int c) override;
  int xl_breakfv() override;
  // The text, translated, in the status line's first field, drawn at once.
  void lock_wait_status(const char* text) override;
  int ret_xl_cimmut_open(int result) override;
  int ret_xl_text_opencimmut(int result) override;
  int ret_xl_cimmut_topic(int code) override;
};
extern AppEngineServices app_engine_services;

// The box the checks show: owner window (0 none), caption, text (UTF-8
// literal), button set; answers the pressed button. The product's is the
// installed services' HMessageBox (the program's message box); tests
// install a recorder.
class EngResultBox {
 public:
  virtual ~EngResultBox() = default;
  virtual int show(int owner, const char* caption, const char* text, int type);
};
extern ServiceSlot<EngResultBox> engresult_box;

// Texts of the checks (for the tests and the engine's forwarders): the
// title-index search's text for a negative code, and the reference text for
// a code and program type (null where no box is shown).
const char* engresult_topic_text(int code);
const char* engresult_reference_text(int code, int progtype);
// The publisher's EU-law web site named by the reference message -3.
extern const char engresult_eu_site[];
// The text shown when no more windows can be opened.
extern const char engresult_many_windows[];

int ret_xl_cimmut_paraseleset(int result);
int ret_xl_cimmut_paraseleall(int result);
int ret_xl_text_paraseleset(int result);
int ret_xl_text_paraseleall(int result);
int ret_xl_dbase_count(int result);
int ret_xl_topic_open(int result);
int ret_xl_tipp_open(int result);
int ret_xl_rovid_open(int result);
int ret_xl_jogter_open(int result);
int ret_xl_kiadvany_open(int result);
int ret_xl_kiadvanyszam_open(int result);
int ret_xl_kiado_open(int result);
int ret_xl_text_opendbase(int result);
int ret_xl_text_openkerhiv(int result);
int ret_xl_text_openfile(int result);
// `message` 0: a failure answers -1 without a box.
int ret_xl_text_openreference(int result, int message);
int ret_xl_text_reopen(int result);
int ret_xl_time_open(int result);
int ret_xl_list_set_idogepcount(int result);
int ret_xl_cimmut_kiadvanytopic(int result);
int ret_xl_cimmut_ctrlg(int result);
int ret_xl_szotarfocim_open(int result);
int ret_xl_szotaralcim_open(int result);
int ret_xl_szotarteljes_open(int result);
int ret_xl_szotartszo_open(int result);
int ret_xl_find_nextword(long result);
int ret_xl_find_prevword(long result);
int ret_xl_find_nextalci(long result);
int ret_xl_find_prevalci(long result);
int ret_xl_find_nextxlbj(long result);
int ret_xl_find_prevxlbj(long result);
int ret_xl_find_nextxtsz(long result);
int ret_xl_find_prevxtsz(long result);
int ret_xl_find_nextindex(long result);
int ret_xl_find_previndex(long result);
// While its box is open a repeated call answers -1 without a second box.
int ret_xl_find_nextmodify(long result);
int ret_xl_find_nextketkez(long result);
int ret_xl_tszo_index(int result);
// Success only above 0 (0 is "not found").
int ret_xl_find_paragraf(long result);
// 0: a box owned by window 1018 and -1; negative: -1 silently; positive: 0.
int ret_xl_text_kzlinfo(int result);
// Engine start: 1 -1; 2 starts the disc's setup program and -1; else 0.
int ret_xl_begin(int result);
// The program and argument that result 2 starts: "<disc>setup.exe" and
// "/f:<program directory>" (paths in their Unix form).
void engresult_setup_command(char* program, int psize, char* argument, int asize);

#endif
