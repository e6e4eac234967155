#pragma once

#include "platform/secret_store.h"

#include <memory>

namespace tijorix {

// The secret store for this run: the system's credential store (through
// QtKeychain: Windows Credential Manager, the Secret Service on Linux) when
// this build has it, the shop lives in the user's standard data folder, and
// the store answers; otherwise the preferences file. A data folder chosen
// with --data-dir keeps its keys in its own owner-only preferences file, so
// scratch folders (and tests) never touch the user's credential store and a
// folder carried to another computer takes its keys along.
std::shared_ptr<SecretStore> makeSystemSecretStore();
// The same, decided at the first use (asking the credential store takes a
// round trip that most runs never need).
std::shared_ptr<SecretStore> makeLazySystemSecretStore();

// Whether this build can use a system credential store at all.
bool hasSystemSecretStore();

// The system credential store itself, whatever the data folder: none when
// this build has none, there is no session bus to reach it, or it does not
// answer.
std::shared_ptr<SecretStore> openCredentialStore();

}  // namespace tijorix
