#pragma once

namespace tijorix {

// How a record is written by id. A new record is inserted: an id that is
// already stored is an error (DbError), never a silent replacement of the
// earlier record. Replacing is only for a deliberate re-save of a record by
// its id (an edit, an invoice saved again).
enum class WriteMode { Insert, Replace };

}  // namespace tijorix
