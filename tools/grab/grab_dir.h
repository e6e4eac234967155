#pragma once

#include <QString>

namespace tijorix::grab {

// The folder the pictures go to, as given on the command line (created).
QString dir();

}  // namespace tijorix::grab
