#pragma once

#include <QStringList>

namespace tijorix::receiptsamples {

// Two bills as a scanner would read them, line by line (runs of blanks
// belong to the lines), for trying the parser without a photo.
QStringList kiranaBill();     // "Test Sample Kirana Bill"
QStringList wholesaleBill();  // "Test Wholesale GST Bill"

}  // namespace tijorix::receiptsamples
