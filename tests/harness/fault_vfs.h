#pragma once

// A thin SQLite VFS over the platform's own that counts the disk writes
// (xWrite) and syncs (xSync) of every file SQLite touches, and at the k-th
// one either ends the process at once (_exit, as a crash or a power cut
// would stop it: nothing after that point reaches the disk) or, from the
// k-th write on, reports the disk full (SQLITE_FULL). Registered as the
// default VFS only inside the harness's child processes.
namespace tijorix::harness {

enum class Fault { none, kill, diskFull };

// Registers the shim as SQLite's default VFS (once per process).
void installFaultVfs();

// Counting starts at arm(); calls before it are free (opening, loading).
// kill: the process ends with kExitKilled at the k-th write or sync.
// diskFull: the k-th write and every later one fail with SQLITE_FULL.
void armFault(Fault fault, long k);
void disarmFault();
// Writes and syncs counted since armFault().
long faultCalls();

constexpr int kExitKilled = 99;

}  // namespace tijorix::harness
