// Online update: decoders of the online service's replies. A reply file holds
// the raw HTTP reply; the first line containing "<!OKE>" or "<!ERR>" (compared
// in upper case) is the marker, what follows it the answer. Data lines carry
// two capital letters per byte ('A' + low nibble, then 'A' + high nibble);
// the decoded bytes of a file download are a package holding one raw DEFLATE
// entry (docs/formats.md, "Replies of the online service").
// Results are the online result codes: -11 .. -26; the message buffer is
// left empty unless the result is -20.
#ifndef XT_ONLINE_MAKEDBASE_REPLY_H
#define XT_ONLINE_MAKEDBASE_REPLY_H

// Finds the marker and writes the decoded data bytes to outfile (created or
// emptied). 0, -20 (server message, text in msg; or no marker: an
// authorisation page, named in msg when its last line holds "<HTML>", else
// msg empty and outfile empty), -21 (open), -22 (empty reply, nothing after
// "<!ERR>"), -23 (short write), -24 (close).
int xl_makedbase_bit2bori(const char* replyfile, const char* outfile, char* msg, int msgsize);

// Checks the package and inflates its one entry over outfile. 0, -17 (no
// memory), -21 (open), -22 (length unknown, header or entry unreadable),
// -15 (length field wrong, inflating failed, inflated length differs),
// -25 (seek), -24 (close).
int xl_makedbase_csomagbkgz(const char* package, const char* outfile);

// Version answer "VER=%ld" of a VERCIM request (the text twin: VERDAT).
// The version (>= 0), or -21, -22, -20, -18 (no number), -24. The reply file
// is deleted in every case.
long xl_kodrixonline_loadcimmutversion(const char* replyfile, char* msg, int msgsize);
long xl_kodrixonline_loadjogszabversion(const char* replyfile, char* msg, int msgsize);

// Yes/no answer: 1 "VAN", 0 "NINCS", -11 neither; or -21, -22, -20, -24.
// Deletes the reply file.
int xl_kodrixonline_loadkerdoiv(const char* replyfile, char* msg, int msgsize);

#endif
