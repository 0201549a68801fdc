// Test support: the option records (colours, styles, printer settings of
// toolkit/options.h) that were in place before a test set up its own with
// color_init(), put back when the object goes, after the test's own were
// freed with color_done(). A test that shares its process with a frame set
// up once (the list-window tests) then leaves that frame's colours as they
// were. Header-only; relies on toolkit/options.h.
#ifndef XT_TESTS_SUPPORT_OPTION_RECORDS_KEPT_H
#define XT_TESTS_SUPPORT_OPTION_RECORDS_KEPT_H

#include "toolkit/options.h"

namespace xttest {

class OptionRecordsKept {
 public:
  // Takes the records in place out of reach of color_init() and color_done().
  OptionRecordsKept() { swap(); }
  // Frees the test's records and puts the kept ones back.
  ~OptionRecordsKept() {
    color_done();
    swap();
  }
  OptionRecordsKept(const OptionRecordsKept&) = delete;
  OptionRecordsKept& operator=(const OptionRecordsKept&) = delete;

 private:
  template <class T>
  static void swap_one(T** global, void** kept) {
    T* g = *global;
    *global = static_cast<T*>(*kept);
    *kept = g;
  }
  void swap() {
    swap_one(&Global_Cimmut_Color, &kept_[0]);
    swap_one(&Global_Alcim_Color, &kept_[1]);
    swap_one(&Global_Targyszo_Color, &kept_[2]);
    swap_one(&Global_LbjLst_Color, &kept_[3]);
    swap_one(&Global_WMF_Color, &kept_[4]);
    swap_one(&Global_Center_Color, &kept_[5]);
    swap_one(&Global_Jogszab_Color, &kept_[6]);
    swap_one(&Global_Lbj_Color, &kept_[7]);
    swap_one(&Global_Printer_Color, &kept_[8]);
    swap_one(&Global_Jogszab_Style, &kept_[9]);
    swap_one(&Global_Lbj_Style, &kept_[10]);
    swap_one(&Global_Printer_Settings, &kept_[11]);
  }
  void* kept_[12] = {};
};

}  // namespace xttest

#endif
