#pragma once
// The device operations of the program, once, for the pages and for the
// command-line tool (library kestacan_ops: no widgets, no D-Bus).
//
// How it is built:
// - One class per family of operations (ConfigOperations: configuration
//   record, working mode, access points, signal; KeyOperations: reading and
//   writing a controller's key memory; ServiceKeyOperations: the engineers'
//   service key commands; RawOperations: a typed command sent as it stands;
//   NamesService: the device names). A family that comes later gets its own
//   class here, next to these. The site operations (SiteBackup, SiteRestore,
//   SiteDiff on SiteOperation; site.json in SiteFile) run these families over
//   every device of a site.
// - Every operation names its device by serial number (and, where it
//   matters, the access point); "the selected device" is the shell's to
//   resolve before it calls.
// - Every operation returns an OpResult: its value, or an OpError saying
//   whether nothing answered, the answer was bad, the device reported an
//   error code, or a rule refused the operation (with the message). The
//   rules live here once: the two-access-point rule (accesspoint.h), the
//   record tags, lengths and refusals of each device type (recordformat.h in
//   the configuration core: a new record type is one entry in its table).
// - Callers turn results into their own form: the pages into message boxes
//   and log lines (errorText gives the standard texts), the command-line
//   tool into a message and an exit code.
// - Commands and answers come from protocol.h and the pure builders and
//   parsers next to the records (configprotocol.h); nothing here asks the
//   operator. Only the key-memory family writes the system log, as its
//   long runs are followed there.

#include "accesspointrules.h"
#include "configoperations.h"
#include "keyoperations.h"
#include "namesservice.h"
#include "opresult.h"
#include "rawoperations.h"
#include "servicekeyoperations.h"
#include "sitebackup.h"
#include "sitediff.h"
#include "sitefile.h"
#include "siterestore.h"
