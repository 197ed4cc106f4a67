// What every text mode needs of the files: finding YAKO.CFG as the editor
// does (-D, SLBBS, the current directory, then the host's data path) or
// taking it from --cfg, reading it without creating or lengthening it, texts
// read and written whole through any stream, and the messages that name a
// file as the host and this machine know it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "app/report.h"
#include "store/save.h"

namespace yako {

// The longest text read: the export of the longest YAKO.CFG the text form
// holds (1 MiB, 16 bytes a line) fits with room to spare.
constexpr size_t kLongestText = 4u << 20;

// "yakocfg: TEXT" on standard error; what a user typed or a file holds may
// come back in it, so its control bytes are shown as \xNN.
void Complain(const std::string& text);
void HintUsage();
// The first complaint made, or "": why a mode could not go on.
std::string FirstComplaint();
// Lines on standard output.
void PrintLines(const std::vector<std::string>& lines);
// Lines on standard error, their control bytes shown as \xNN.
void PrintErrors(const std::vector<std::string>& lines);

// A host path and, when it differs, the file on this machine: "DATA\YAKO.CFG (/srv/bbs/DATA/YAKO.CFG)".
std::string Named(const std::string& name);

// The whole of a text, "-" standard input, through any stream; false, having said why.
bool ReadWhole(const std::string& name, std::string& text);
// Writes a text as the whole of a file, "-" standard output, or into a
// stream; false, having said why. A file is replaced, never left half written.
bool WriteWhole(const std::string& name, const std::string& text);

// "YAKO.CFG" as read, and as the editor sees it.
struct CfgBytes {
  std::string name;
  int highestnode = 0;
  std::string host;  // the CONFIG.SL2 highestnode is from
  bool exists = false;
  std::vector<uint8_t> stored;  // as the file holds them
  std::vector<uint8_t> image;   // lengthened to 4096 when shorter
  std::string trouble;          // why it was there and not taken, when it was not
};

// How far a mode reads YAKO.CFG: a mode that shows or checks settings reads
// no further than they go (the file's first 4096 bytes).
enum class CfgReach { kWhole, kSettings };
// YAKO.CFG as the command line finds it; false, having said why.
bool LoadCfg(const CommandLine& c, CfgBytes& cfg, CfgReach reach = CfgReach::kWhole);
// A YAKO.CFG that must be there to be read truthfully: its settings.
bool LoadExistingCfg(const CommandLine& c, CfgBytes& cfg);
// YAKO.CFG for a mode that writes it: one that is there and cannot be
// taken gets the save's own "YAKO.CFG not saved: ..." line as well.
bool LoadCfgToWrite(const CommandLine& c, CfgBytes& cfg);

// A backup beside YAKO.CFG, read as YAKO.CFG is (never through a link
// another user planted); false, having said why, when it is there and cannot be read.
bool ReadBackup(const std::string& name, std::vector<uint8_t>& bytes, bool must_exist);
// The backups' names beside YAKO.CFG: YAKO.BK1 first.
std::vector<std::string> BackupNames(const std::string& cfgname);

// Why an import or setting refused to save: errors in what was given, found
// on the file as read under the save lock.
constexpr char kGivenHasErrors[] = "what was given has errors";

// Writes through the one locked read-modify-write: `apply` works on the
// file as it is read under the save lock, and adds to `late` the errors
// it finds there. Says what the save did, as the editor does, or with
// --json as one document; a save that failed says so on standard error.
// A failed save also says that nothing was written to the file. `report`
// makes the lines the outcome is told in. Returns the mode's exit code.
using SaveReportFn = std::function<std::vector<std::string>(const SaveResult&)>;
int SaveAndReport(const CommandLine& c, const std::string& name, const ApplyFn& apply,
                  const std::vector<std::string>& late = {}, const SaveReportFn& report = SaveReport);
// --dry-run: what the save would report if YAKO.CFG as read were to hold
// these bytes, as the headline and the changes or as one document; nothing
// is written. Returns 0 when nothing would change, 1 when something would.
int ShowPlan(const CommandLine& c, const CfgBytes& cfg, const std::vector<uint8_t>& bytes);
// A mode that writes and stopped before the save: with --json, the document
// says why (the first complaint) and lists the errors of what was given.
// Returns code.
int RefuseWrite(const CommandLine& c, const std::string& name, int code, const std::vector<std::string>& errors = {});

}  // namespace yako
