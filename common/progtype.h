// Common module: what the function registry's program type (the edition the
// installation is) changes in the program, as one table: a row per type
// that differs from the rest, each with the rules it follows and the menu
// items it greys. Code asks the table (program_type) for a rule, never
// compares type numbers itself. Relies on the command ids (common/cmdids.h).
#ifndef XT_COMMON_PROGTYPE_H
#define XT_COMMON_PROGTYPE_H

// The rules a program type follows.
enum ProgramTypeRule {
  // 100: the full legal-database program. Its database menu is filled, it
  // exports HTML, the single include commands leave the open texts as they
  // are, and a missing text is asked of the customer service.
  PT_FULL = 1 << 0,
  // Options read are overridden: the tips off, Unicode on, the saved
  // narrowing off, the last database not opened at start.
  PT_OPT_NO_TIPS = 1 << 1,
  PT_OPT_UNICODE = 1 << 2,
  PT_OPT_NO_SZUKIT = 1 << 3,
  PT_OPT_NO_AUTOLOAD = 1 << 4,
  // At the end of the start: no tip of the day, or the EU tips instead.
  PT_NO_START_TIPS = 1 << 5,
  PT_EU_TIPS = 1 << 6,
  // Law texts are shown without their time states (menu, state offer).
  PT_NO_TIME_STATES = 1 << 7,
  // The calendar command loads a topic; its items do not follow the
  // database; the gazette information stays offered.
  PT_TOPIC_CALENDAR = 1 << 8,
  // Centre lists always open in mode 2.
  PT_CENTRE_MODE2 = 1 << 9,
  // The jump dialog's EU identifier is not read.
  PT_NO_EU_IDENTIFIERS = 1 << 10,
  // Closing the last list window opens the edition's home database (74).
  PT_HOME_ON_LAST_CLOSE = 1 << 11,
  // A missing EU norm is not in this edition; a missing text is not in the
  // database.
  PT_MISSING_EU_EDITION = 1 << 12,
  PT_MISSING_NOT_IN_DBASE = 1 << 13,
};

enum { PROGTYPE_FIRST = 100, PROGTYPE_LAST = 121, PROGTYPE_GREYED = 8 };

struct ProgramType {
  int type;
  unsigned rules;                 // ProgramTypeRule bits
  int greyed[PROGTYPE_GREYED];    // menu items greyed at every refresh; 0 ends a shorter list
};

// The row of a type; a type without a row of its own follows no rule.
const ProgramType& program_type(int type);
// True when the type follows the rule.
inline bool program_type_has(int type, ProgramTypeRule rule) {
  return (program_type(type).rules & rule) != 0;
}
// A type the engine knows (a registry that names another is damaged).
inline bool program_type_known(int type) {
  return type >= PROGTYPE_FIRST && type <= PROGTYPE_LAST;
}

#endif
