/*
 * Fills an empty database with the sample books of one retail shop: customers, suppliers, items, a
 * dated day book, then the shop's own row and its example rows. DemoData::seed checks the options
 * and runs seedBooks in one transaction. seedBooks first settles which microsecond each entry
 * gets, then writes the entries in time order. Its closures share in-memory copies of customers,
 * suppliers and items; a write that moves a stock or balance must change the copy too, because
 * later entries are drawn from it. Random choices come from one Rng, so adding, dropping or
 * reordering a draw changes what follows.
 */
#include "demo/demo_data.h"

#include "sectors/sector_examples.h"

#include "foundation/string_lists.h"

#include "billing/billing_service.h"
#include "db/db_service.h"
#include "records/business.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/party.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "foundation/ids.h"
#include "foundation/money.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace tijorix {

namespace {

// Times of day are microseconds after local midnight, the unit Timestamp::fromMicros takes, so
// they can be added to a day's midnight directly.
constexpr qint64 kMicrosPerSecond = 1000000;
constexpr qint64 kMicrosPerDay = 86400 * kMicrosPerSecond;
constexpr qint64 kShopOpens = 8 * 3600 * kMicrosPerSecond;    // 08:00
constexpr qint64 kShopCloses = 22 * 3600 * kMicrosPerSecond;  // 22:00

// Draws from a seeded Mersenne twister with plain arithmetic (no standard
// distributions), so a seed gives the same shop with every standard library.
class Rng {
public:
    // The engine's output sequence is fixed by the C++ standard, which is what lets a seed repeat
    // across standard libraries.
    explicit Rng(quint64 seed) : g_(seed) {}
    // Inclusive range.
    qint64 range(qint64 lo, qint64 hi) {
        // An empty or single-value range returns lo without drawing, so such a call leaves the
        // generator where it was.
        if (hi <= lo) return lo;
        // The remainder maps a draw onto the range: for range(6, 9) there are 4 values, and a draw
        // of 10 gives 6 + 10 % 4 = 8.
        return lo + static_cast<qint64>(g_() % static_cast<quint64>(hi - lo + 1));
    }
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the factor 2^-53
    // scales them to 0 up to but not including 1.
    double unit() { return static_cast<double>(g_() >> 11) * 0x1.0p-53; }
    // As unit() stays below 1, chance(1) is true on every call and chance(0) on none; both still
    // use up a draw.
    bool chance(double p) { return unit() < p; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        // The list must not be empty: range(0, -1) would return 0 and index past the end. The
        // reference points into the list, so the list has to outlive it.
        return v[static_cast<size_t>(range(0, static_cast<qint64>(v.size()) - 1))];
    }

private:
    std::mt19937_64 g_;
};

// One product as the shelf lists it. rate is the selling price and purchaseRate the cost, both in
// rupees per unit; gstRate is a percentage.
struct CatalogueItem {
    const char* name;
    const char* hsn;
    const char* unit;
    double rate;
    double purchaseRate;
    double gstRate;
};

// A neighbourhood kirana store's shelf.
const std::vector<CatalogueItem>& catalogue() {
    // Position matters: seedBooks picks by index modulo the size, and DemoOptions::demo multiplies
    // the size (60) by the number of shelves. Adding, removing or moving a row gives different
    // shops for the same seed. The HSN prefix also decides the purchase category of a restock.
    static const std::vector<CatalogueItem> items{
        {"Tata Salt 1kg", "2501", "pkt", 28, 24, 0},
        {"Aashirvaad Atta 5kg", "1101", "pkt", 285, 255, 5},
        {"India Gate Basmati Rice 1kg", "1006", "kg", 145, 125, 5},
        {"Sona Masoori Rice 25kg", "1006", "bag", 1350, 1220, 5},
        {"Toor Dal 1kg", "0713", "kg", 165, 148, 5},
        {"Moong Dal 1kg", "0713", "kg", 135, 118, 5},
        {"Chana Dal 1kg", "0713", "kg", 95, 82, 5},
        {"Masoor Dal 1kg", "0713", "kg", 110, 96, 5},
        {"Sugar 1kg", "1701", "kg", 46, 41, 5},
        {"Fortune Sunflower Oil 1L", "1512", "ltr", 155, 138, 5},
        {"Saffola Gold Oil 1L", "1512", "ltr", 195, 174, 5},
        {"Dhara Mustard Oil 1L", "1514", "ltr", 170, 152, 5},
        {"Amul Ghee 1L", "0405", "ltr", 650, 595, 12},
        {"Amul Butter 100g", "0405", "pc", 58, 52, 12},
        {"Amul Taaza Milk 500ml", "0401", "pkt", 27, 25, 0},
        {"Mother Dairy Dahi 400g", "0403", "pc", 35, 31, 5},
        {"Britannia Bread 400g", "1905", "pc", 45, 40, 0},
        {"Parle-G Biscuit 250g", "1905", "pkt", 25, 22, 18},
        {"Britannia Good Day 200g", "1905", "pkt", 40, 35, 18},
        {"Maggi Noodles 70g", "1902", "pkt", 14, 12, 12},
        {"Tata Tea Premium 500g", "0902", "pkt", 280, 250, 5},
        {"Red Label Tea 250g", "0902", "pkt", 140, 125, 5},
        {"Nescafe Classic 50g", "2101", "pc", 175, 155, 18},
        {"Bru Instant Coffee 100g", "2101", "pc", 210, 188, 18},
        {"Everest Haldi Powder 100g", "0910", "pkt", 32, 27, 5},
        {"MDH Garam Masala 100g", "0910", "pkt", 88, 76, 5},
        {"Everest Lal Mirch Powder 100g", "0904", "pkt", 45, 38, 5},
        {"Jeera 100g", "0909", "pkt", 60, 50, 5},
        {"Poha 1kg", "1904", "kg", 70, 60, 5},
        {"Rava Sooji 1kg", "1103", "kg", 52, 45, 5},
        {"Besan 1kg", "1106", "kg", 98, 85, 5},
        {"Kissan Tomato Ketchup 500g", "2103", "pc", 125, 108, 12},
        {"Haldiram Bhujia 200g", "2106", "pkt", 55, 47, 12},
        {"Lay's Chips 50g", "2005", "pkt", 20, 17, 12},
        {"Kurkure Masala Munch 90g", "1904", "pkt", 20, 17, 12},
        {"Cadbury Dairy Milk 50g", "1806", "pc", 50, 43, 18},
        {"Coca-Cola 750ml", "2202", "pc", 40, 34, 28},
        {"Thums Up 2L", "2202", "pc", 95, 82, 28},
        {"Bisleri Water 1L", "2201", "pc", 20, 15, 18},
        {"Frooti 600ml", "2202", "pc", 35, 29, 12},
        {"Surf Excel Easy Wash 1kg", "3402", "pkt", 135, 118, 18},
        {"Ariel Matic 1kg", "3402", "pkt", 290, 255, 18},
        {"Rin Bar 250g", "3401", "pc", 22, 19, 18},
        {"Vim Bar 300g", "3401", "pc", 30, 26, 18},
        {"Lifebuoy Soap 125g", "3401", "pc", 38, 33, 18},
        {"Dettol Soap 125g", "3401", "pc", 52, 45, 18},
        {"Colgate Toothpaste 200g", "3306", "pc", 110, 96, 18},
        {"Clinic Plus Shampoo 175ml", "3305", "pc", 105, 90, 18},
        {"Parachute Coconut Oil 500ml", "1513", "pc", 210, 185, 5},
        {"Harpic 500ml", "3808", "pc", 99, 86, 18},
        {"Good Knight Refill", "3808", "pc", 85, 72, 18},
        {"Cycle Agarbatti", "3307", "pkt", 50, 42, 5},
        {"Ship Matchbox (10)", "3605", "pkt", 10, 8, 12},
        {"Eggs (tray of 30)", "0407", "tray", 210, 185, 0},
        {"Kanda (Onion)", "0703", "kg", 40, 32, 0},
        {"Batata (Potato)", "0701", "kg", 30, 24, 0},
        {"Tamatar (Tomato)", "0702", "kg", 35, 27, 0},
        {"Gold Flake Cigarettes", "2402", "pkt", 180, 165, 28},
        {"Rajnigandha Pan Masala", "2106", "pkt", 10, 8, 28},
        {"Amul Cheese Slices 200g", "0406", "pkt", 145, 130, 12},
    };
    return items;
}

// Converted once and kept for the life of the program, so the references Rng::pick returns from
// this list stay valid.
const std::vector<QString>& firstNames() {
    static const auto v = fromUtf8List<std::vector<QString>>({
        "Ramesh", "Suresh", "Sunita", "Priya", "Anil", "Kavita", "Vijay", "Meena", "Rajesh", "Pooja",
        "Sanjay", "Asha", "Mahesh", "Neha", "Prakash", "Swati", "Ganesh", "Rekha", "Santosh", "Anjali",
        "Amit", "Snehal", "Dinesh", "Lata", "Nitin", "Savita", "Rahul", "Shobha", "Vikas", "Manisha",
        "Arjun", "Deepa", "Sachin", "Vaishali", "Kiran", "Jyoti", "Mohan", "Usha", "Tushar", "Radha"});
    return v;
}

const std::vector<QString>& surnames() {
    static const auto v = fromUtf8List<std::vector<QString>>({
        "Patil", "Deshmukh", "Kulkarni", "Joshi", "Pawar", "Jadhav", "Shinde", "More", "Gaikwad",
        "Kale", "Sharma", "Gupta", "Agarwal", "Iyer", "Nair", "Reddy", "Shaikh", "Khan", "Bhosale",
        "Chavan", "Mehta", "Shah", "Verma", "Yadav", "Salunkhe"});
    return v;
}

// Trade customers (they ask for GST invoices).
const std::vector<QString>& tradeNames() {
    static const auto v = fromUtf8List<std::vector<QString>>({
        "Hotel Sai Krupa", "Joshi Caterers", "Sunrise Cafe", "Annapurna Mess", "Om Sweets",
        "Kulkarni Tiffin Services", "Green Leaf Restaurant", "Shivneri Canteen"});
    return v;
}

const std::vector<QString>& supplierNames() {
    static const auto v = fromUtf8List<std::vector<QString>>({
        "Balaji Wholesale Traders", "Maharashtra Oil Depot", "Patil Dairy Distributors",
        "Sai Agencies (HUL)", "Om Sai FMCG Distributors", "Jai Bhavani Provision Suppliers",
        "Gurukrupa Grain Merchants", "Mahalaxmi Beverages"});
    return v;
}

// Keeps a locality together with its PIN code, so that a drawn address never mixes the two.
struct Locality {
    const char* name;
    const char* pin;
};

const std::vector<Locality>& localities() {
    static const std::vector<Locality> v{
        {"Kothrud", "411038"},  {"Karve Nagar", "411052"}, {"Shivajinagar", "411005"},
        {"Aundh", "411007"},    {"Baner", "411045"},       {"Hadapsar", "411028"},
        {"Kasba Peth", "411011"}, {"Sadashiv Peth", "411030"}, {"Erandwane", "411004"},
        {"Warje", "411058"},    {"Bibwewadi", "411037"},   {"Wakad", "411057"}};
    return v;
}

const std::vector<QString>& societies() {
    static const auto v = fromUtf8List<std::vector<QString>>({
        "Shanti Apartments", "Sai Darshan Society", "Gokul Nagar", "Mayur Colony", "Sukhwani Heights",
        "Laxmi Niwas", "Ganga Residency", "Vrindavan Society"});
    return v;
}

// Other states whose customers are billed with IGST.
const std::vector<QString>& otherStates() {
    // The two-digit state codes that open a GSTIN. The shop's own code, 27, must stay out of this
    // list: writeInvoice compares the prefix with it to choose IGST.
    static const auto v = fromUtf8List<std::vector<QString>>({"29", "24", "30", "36", "07"});
    return v;
}

// Amounts are whole rupees with both ends possible. weight is relative to the sum of the list, 57
// here, so a weight of 30 is drawn in about 53% of cases.
struct ExpenseKind {
    const char* category;
    const char* description;
    double minAmount;
    double maxAmount;
    double weight;
};

// The small costs of any day.
const std::vector<ExpenseKind>& expenseKinds() {
    static const std::vector<ExpenseKind> v{
        {"chai/food", "Chai-nashta", 20, 250, 30},
        {"transport", "Tempo bhada", 100, 600, 14},
        {"maintenance", "Fridge repair", 300, 2500, 2},
        {"advertisement", "Pamphlets printing", 500, 1500, 1},
        {"general", "Carry bags", 150, 800, 10},
    };
    return v;
}

// The bills of every month, paid once a month on or after their day.
struct MonthlyCost {
    // The category also forms the key that marks a bill as paid for the month, so two bills must
    // not share one.
    const char* category;
    const char* description;
    // Day of the month. Keep it at 28 or less: a day that some month lacks makes an invalid QDate
    // when the due date is built.
    int day;
    double minAmount;
    double maxAmount;
};

// The order is a priority: an expense entry pays the first bill in this list that is due and
// unpaid, and leaves the others to later entries.
const std::vector<MonthlyCost>& monthlyCosts() {
    static const std::vector<MonthlyCost> v{
        {"rent", "Shop rent", 1, 15000, 18000},
        {"salary", "Helper salary", 1, 8000, 9000},
        {"internet", "Broadband bill", 5, 600, 600},
        {"electricity", "MSEB light bill", 10, 1800, 3500},
    };
    return v;
}

// purchaseCategory picks from this array by position, so the order must not change without it.
const char* const kPurchaseCategories[] = {"grocery", "dairy", "staples"};

// GSTIN check character (mod 36 over the first 14 characters).
QChar gstinCheckChar(const QString& first14) {
    // A character's position in this string is its value: digits 0 to 9, letters 10 to 35. The
    // argument needs at least 14 characters, in upper case, since indexOf gives -1 for anything
    // not listed.
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        const int value = static_cast<int>(alphabet.indexOf(first14.at(i)));
        // Weights alternate 1, 2, 1, 2 from the left. The product's two base-36 digits are then
        // added: Z (35) at index 13 gives 70, which is 1 * 36 + 34, and so adds 35.
        const int product = value * ((i % 2) ? 2 : 1);
        sum += product / 36 + product % 36;
    }
    // The outer remainder is for a sum divisible by 36, where 36 - 0 would run off the alphabet;
    // it gives 0 instead. A sum of 40 gives 36 - 4 = 32, the letter W.
    return alphabet.at((36 - sum % 36) % 36);
}

// Builds 15 characters: the state code (2), five letters, four digits and a letter (10), the fixed
// 1Z (2) and the check character. state must have exactly two characters for the check to cover
// the right 14.
QString gstin(Rng& rng, const QString& state) {
    QString pan;
    for (int i = 0; i < 5; ++i) pan += QLatin1Char(static_cast<char>('A' + rng.range(0, 25)));
    // Padded to four digits, so 42 becomes 0042 and the length stays fixed.
    pan += QStringLiteral("%1").arg(rng.range(0, 9999), 4, 10, QLatin1Char('0'));
    pan += QLatin1Char(static_cast<char>('A' + rng.range(0, 25)));
    const QString first14 = state + pan + QStringLiteral("1Z");
    return first14 + gstinCheckChar(first14);
}

// Ten digits with a first digit of 6 to 9. The other nine are zero-padded, so a draw of 42 still
// fills its places as 000000042.
QString mobile(Rng& rng) {
    const qint64 lead = rng.range(6, 9);
    const qint64 rest = rng.range(0, 999999999);
    return QString::number(lead) + QStringLiteral("%1").arg(rest, 9, 10, QLatin1Char('0'));
}

// The draws are separate statements, which fixes their order. Inside one argument list C++ leaves
// the order of evaluation open, and the same seed could then give different addresses with
// different compilers.
QString address(Rng& rng) {
    const Locality& l = localities()[static_cast<size_t>(rng.range(0, static_cast<qint64>(localities().size()) - 1))];
    const qint64 house = rng.range(1, 120);
    const QString& society = rng.pick(societies());
    return QStringLiteral("%1, %2, %3, Pune %4")
        .arg(house)
        .arg(society, QString::fromUtf8(l.name), QString::fromUtf8(l.pin));
}

// "25-26/" for a date in the financial year April 2025 - March 2026.
QString fyPrefix(const QDate& d) {
    // January to March belong to the year that began the April before: 10 February 2026 gives
    // start 2025, while 1 April 2026 gives 2026 and the prefix 26-27/.
    const int start = d.month() <= 3 ? d.year() - 1 : d.year();
    return QStringLiteral("%1-%2/").arg(start % 100).arg((start + 1) % 100);
}

// Runs before the transaction opens, so a refused option throws without touching the database.
// seedBooks relies on these limits and doesn't check them again.
void validate(const DemoOptions& o) {
    if (o.entries < 0) throw DemoDataError(QStringLiteral("The number of entries cannot be negative."));
    if (o.customers < 0 || o.suppliers < 0 || o.items < 0)
        throw DemoDataError(QStringLiteral("The numbers of customers, suppliers and items cannot be negative."));
    // Written as a negated range test so that NaN is refused too: its comparisons are false, which
    // makes the negation true.
    if (!(o.invoiceRatio >= 0 && o.invoiceRatio <= 1))
        throw DemoDataError(QStringLiteral("The invoice ratio must lie between 0 and 1."));
    if (o.linesPerInvoice < 1) throw DemoDataError(QStringLiteral("An invoice needs at least one line."));
    // entriesPerDay divides the entry count in seedBooks, and maxDays is the upper end of a clamp
    // that starts at 1, so neither may be below 1.
    if (o.entriesPerDay < 1 || o.maxDays < 1)
        throw DemoDataError(QStringLiteral("The books need at least one entry a day and at least one day."));
    // A batch size of 0 would leave inBatches looping without moving forward.
    if (o.batchSize < 1) throw DemoDataError(QStringLiteral("The batch size must be at least 1."));
    // The trimmed owner id becomes part of the business id, so blanks alone would leave that id
    // with no owner in it.
    if (o.ownerId.trimmed().isEmpty()) throw DemoDataError(QStringLiteral("The owner id cannot be empty."));
    // Uses the same rounding as seedBooks, so the item check applies only when an invoice will
    // really be written: 4 entries at a ratio of 0.1 round to 0 invoices and need no items.
    const qint64 invoices = std::llround(static_cast<double>(o.entries) * o.invoiceRatio);
    if (invoices > 0 && o.items == 0)
        throw DemoDataError(QStringLiteral("Invoices need at least one item."));
}

// How busy an hour of the day is (index: the hour), 0 outside shop hours:
// the morning milk-and-bread rush and the evening rush after work.
constexpr double kHourWeights[24] = {0,   0,   0,   0,   0,   0,   0,   0,   0.6, 1.0, 1.2, 1.0,
                                     0.7, 0.5, 0.4, 0.5, 0.7, 1.0, 1.3, 1.4, 1.2, 0.6, 0,   0};
// Monday .. Sunday.
constexpr double kWeekdayWeights[7] = {1.0, 0.95, 0.95, 1.0, 1.1, 1.25, 1.3};

// The shop-hour weight of [from, to) microseconds after midnight.
double openWeight(qint64 from, qint64 to) {
    // Adds each hour's weight times the part of that hour inside the span. From 08:00 to 09:30
    // that is 0.6 + 0.5 * 1.0 = 1.1; the full shop day from 08:00 to 22:00 comes to 12.1.
    constexpr qint64 hour = 3600 * kMicrosPerSecond;
    double w = 0;
    for (int h = 0; h < 24; ++h) {
        const qint64 lo = std::max(from, h * hour), hi = std::min(to, (h + 1) * hour);
        if (hi > lo) w += kHourWeights[h] * static_cast<double>(hi - lo) / static_cast<double>(hour);
    }
    return w;
}

// `count` strictly increasing times on one day, at or after `midnight` + from
// and before `midnight` + to, spread by the hourly weights.
void dayTimes(Rng& rng, qint64 midnight, qint64 from, qint64 to, qint64 count, std::vector<qint64>& out) {
    constexpr qint64 hour = 3600 * kMicrosPerSecond;
    // A day without entries draws nothing and appends nothing.
    if (count <= 0) return;
    double total = 0;
    double weights[24];
    for (int h = 0; h < 24; ++h) {
        const qint64 lo = std::max(from, h * hour), hi = std::min(to, (h + 1) * hour);
        // An hour only partly inside the window counts for that part, so a day that ends at 17:15
        // gets few entries from the hour after 17:00.
        weights[h] = hi > lo ? kHourWeights[h] * static_cast<double>(hi - lo) / static_cast<double>(hour) : 0;
        total += weights[h];
    }
    // Offsets drawn in a window `count` microseconds short of the end and then
    // spread by their rank, so that they are distinct and stay before `to`.
    const qint64 span = std::max<qint64>(1, to - from - count);
    std::vector<qint64> offsets;
    offsets.reserve(static_cast<size_t>(count));
    for (qint64 k = 0; k < count; ++k) {
        // An even draw over the window, kept when the hours have no weight (before the shop's
        // usual opening) or when the chosen hour has no room below.
        qint64 at = from + rng.range(0, span - 1);
        if (total > 0) {
            // Picks an hour in proportion to its weight by walking through the weights and
            // subtracting. With weights 0.6 and 1.0 first, a pick of 0.9 passes 08:00, leaves 0.3
            // and stops at 09:00. The limit at 23 keeps h in the array if rounding leaves a small
            // remainder.
            double pick = rng.unit() * total;
            int h = 0;
            while (h < 23 && (weights[h] <= 0 || pick >= weights[h])) {
                pick -= weights[h];
                ++h;
            }
            // Cuts the hour to the shortened window. An hour reaching into it only through the
            // last `count` microseconds comes out empty and keeps the even draw.
            const qint64 lo = std::max(from, h * hour), hi = std::min(from + span, (h + 1) * hour);
            if (hi > lo) at = lo + rng.range(0, hi - lo - 1);
        }
        offsets.push_back(at);
    }
    // Equal draws are allowed until here. Sorting and adding the rank k separates them: offsets 5,
    // 5, 9 become 5, 6, 11. Ids are made from these times, so two equal ones would collide.
    std::sort(offsets.begin(), offsets.end());
    for (qint64 k = 0; k < count; ++k) out.push_back(midnight + offsets[static_cast<size_t>(k)] + k);
}

// Where a restock of this item goes in the books.
QString purchaseCategory(const QString& hsn) {
    // Matches on the first two HSN digits: 0405 goes to dairy, 1006 to staples, 3401 to grocery as
    // the remaining case. An empty code lands in grocery as well.
    if (hsn.startsWith(QLatin1String("04"))) return QString::fromLatin1(kPurchaseCategories[1]);  // dairy
    static const char* const staples[] = {"07", "10", "11", "17", "15"};
    for (const char* s : staples)
        if (hsn.startsWith(QLatin1String(s))) return QString::fromLatin1(kPurchaseCategories[2]);
    return QString::fromLatin1(kPurchaseCategories[0]);
}

}  // namespace

// Sizes a shop to its number of entries. With 1000 entries there are 62 customers, 8 suppliers and
// one shelf of 60 items.
DemoOptions DemoOptions::demo(qint64 entries) {
    DemoOptions o;
    o.entries = entries;
    o.customers = static_cast<int>(std::clamp<qint64>(entries / 16, 25, 5000));
    // One more supplier for every 25000 entries, up to 24, which is reached at 400000.
    o.suppliers = static_cast<int>(std::clamp<qint64>(8 + entries / 25000, 8, 24));
    // Rounds up to one full catalogue per 20000 entries: 20000 gives one shelf, 20001 gives two,
    // and 20 is the most. Repeats of the catalogue get a numbered name in seedBooks.
    const qint64 shelves = std::clamp<qint64>((entries + 19999) / 20000, 1, 20);
    o.items = static_cast<int>(shelves * static_cast<qint64>(catalogue().size()));
    o.invoiceRatio = 0.1;
    return o;
}

// Customers, items and suppliers stay the same whatever the number of entries, so runs of
// different lengths differ only in the size of the day book.
DemoOptions DemoOptions::bench(qint64 entries) {
    DemoOptions o;
    o.entries = entries;
    o.customers = 5000;
    o.items = 10000;
    o.suppliers = 8;
    o.invoiceRatio = 0.1;
    return o;
}

namespace {

// Expects validated options and a surrounding transaction, both supplied by DemoData::seed. The
// order is fixed: parties and items must be in place before the entries that refer to them.
DemoResult seedBooks(DbService& db, const DemoOptions& opt) {
    Rng rng(opt.seed);
    // The days covered hang on this moment, so repeating a seed exactly needs opt.now set as well
    // as the same seed.
    const Timestamp now = opt.now ? *opt.now : Platform::clock().now();

    DemoResult result;
    result.businessId = QString::fromLatin1(ids::kBusiness) + opt.ownerId.trimmed();
    // Refers to the member of result, so result.businessId must not change from here on.
    const QString& biz = result.businessId;

    // Sample books go only into a database without a shop: mixed into real
    // books they would distort every figure, and their ids (times in the past)
    // could meet ids of another shop's records and replace them. Records of
    // this business without its business row are a seed that failed midway.
    if (db.countBusinesses() > 0)
        throw DemoDataError(QStringLiteral("The database already holds a business; sample data is only added to an empty database."));
    if (!db.getRecentEntries(biz, 1).isEmpty() || !db.getInvoices(biz, 1).isEmpty() ||
        !db.getCustomers(biz).isEmpty() || !db.getItems(biz).isEmpty() || !db.getSuppliers(biz).isEmpty())
        throw DemoDataError(QStringLiteral("The database already holds records of %1; sample data was not added.").arg(biz));

    // ---- the days the books cover: up to and including today ----------------------------------
    // Today the shop has been open until now (opened earlier when now is
    // before the usual opening, so that today has sales too); at midnight
    // sharp the books end with yesterday.
    QDate lastDay = now.date();
    // Microseconds since local midnight, which serves as the closing time for today's entries.
    qint64 nowInDay = now.micros() - Timestamp::fromDate(lastDay).micros();
    if (nowInDay <= 0) {
        lastDay = lastDay.addDays(-1);
        nowInDay = kMicrosPerDay;
    }
    // Normally 08:00, but at least an hour back from now when that hour fits in the day: at 15:00
    // it is 08:00, at 07:30 it is 06:30, at 00:30 it is midnight.
    const qint64 todayOpens = std::min(kShopOpens, std::max<qint64>(0, nowInDay - 3600 * kMicrosPerSecond));
    // Rounds up, so 1000 entries at 40 a day take 25 days and 1001 take 26. Once maxDays caps it,
    // the days get fuller instead. Zero entries still give one day.
    const qint64 days = std::clamp<qint64>((opt.entries + opt.entriesPerDay - 1) / opt.entriesPerDay, 1, opt.maxDays);
    const QDate firstDay = lastDay.addDays(-(days - 1));
    result.firstDay = firstDay;
    std::vector<qint64> midnight(static_cast<size_t>(days));
    // Taken from the calendar date for each day rather than by adding 24 hours, since a local day
    // with a clock change has a different length.
    for (qint64 d = 0; d < days; ++d) midnight[static_cast<size_t>(d)] = Timestamp::fromDate(firstDay.addDays(d)).micros();
    // The morning before the first day. Ids of customers, suppliers and items count up from here
    // by one microsecond each, which keeps them unique within their kind and earlier than the
    // first entry.
    const qint64 setupMicros = midnight.front() - kMicrosPerDay + 9 * 3600 * kMicrosPerSecond;

    // Each day's share of the entries: its weekday, a little chance, and for
    // today the part of the day gone by. Every day gets at least one while
    // there are enough entries.
    std::vector<qint64> perDay(static_cast<size_t>(days), 0);
    {
        std::vector<double> w(static_cast<size_t>(days));
        double total = 0;
        for (qint64 d = 0; d < days; ++d) {
            const QDate date = firstDay.addDays(d);
            double open = openWeight(kShopOpens, kShopCloses);
            if (d == days - 1) {
                open = openWeight(todayOpens, nowInDay);
                // Before 08:00 no hour of today has a weight. A rate of 0.3 per hour stands in, so
                // an hour open by 07:00 counts 0.3. Without it a book of one day would have a
                // total of 0 and the shares below would divide by it.
                if (open <= 0) open = 0.3 * static_cast<double>(nowInDay - todayOpens) / (3600.0 * kMicrosPerSecond);
            }
            // Chance moves a day by up to 15% either way. dayOfWeek() starts at 1 for Monday,
            // hence the - 1.
            w[static_cast<size_t>(d)] = kWeekdayWeights[date.dayOfWeek() - 1] * (0.85 + 0.3 * rng.unit()) * open;
            total += w[static_cast<size_t>(d)];
        }
        qint64 left = opt.entries;
        std::vector<std::pair<double, qint64>> remainders;
        for (qint64 d = 0; d < days; ++d) {
            const double share = static_cast<double>(opt.entries) * w[static_cast<size_t>(d)] / total;
            // Takes the whole part of the share, raised to one when there are at least as many
            // entries as days.
            qint64 n = std::max<qint64>(static_cast<qint64>(std::floor(share)), opt.entries >= days ? 1 : 0);
            // Stops the raised days from handing out more than there are entries.
            n = std::min(n, left);
            perDay[static_cast<size_t>(d)] = n;
            left -= n;
            remainders.emplace_back(share - std::floor(share), d);
        }
        // What rounding down left over goes to the largest fractions first: shares of 3.7, 2.2 and
        // 4.1 start as 3, 2 and 4, and the one left makes the first day 4. Ties go to the earlier
        // day, so the order doesn't depend on how std::sort treats equal elements.
        std::sort(remainders.begin(), remainders.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        for (size_t k = 0; left > 0; k = (k + 1) % remainders.size(), --left)
            ++perDay[static_cast<size_t>(remainders[k].second)];
    }

    // Every entry slot gets its own microsecond, in increasing order; the first
    // slot of each day is marked so that every day has a sale.
    std::vector<qint64> when;
    when.reserve(static_cast<size_t>(opt.entries));
    std::vector<bool> firstOfDay(static_cast<size_t>(opt.entries), false);
    for (qint64 d = 0; d < days; ++d) {
        const qint64 n = perDay[static_cast<size_t>(d)];
        // when.size() is the index the day's first slot is about to get. The test for n matters:
        // after the last slot that index would lie past the end.
        if (n > 0) firstOfDay[when.size()] = true;
        // Today's entries stop before the current moment; earlier days use the usual shop hours.
        if (d == days - 1)
            dayTimes(rng, midnight[static_cast<size_t>(d)], todayOpens, nowInDay, n, when);
        else
            dayTimes(rng, midnight[static_cast<size_t>(d)], kShopOpens, kShopCloses, n, when);
    }

    const qint64 invoiceCount =
        std::min(opt.entries, static_cast<qint64>(std::llround(static_cast<double>(opt.entries) * opt.invoiceRatio)));
    std::vector<bool> isInvoice(static_cast<size_t>(opt.entries), false);
    {
        // Partial Fisher-Yates: the first invoiceCount of a shuffled index list.
        std::vector<qint64> idx(static_cast<size_t>(opt.entries));
        for (qint64 k = 0; k < opt.entries; ++k) idx[static_cast<size_t>(k)] = k;
        for (qint64 k = 0; k < invoiceCount; ++k) {
            // The draw starts at k, so positions already chosen are not touched again and exactly
            // invoiceCount different slots are marked, without shuffling the rest.
            const qint64 j = rng.range(k, opt.entries - 1);
            std::swap(idx[static_cast<size_t>(k)], idx[static_cast<size_t>(j)]);
            isInvoice[static_cast<size_t>(idx[static_cast<size_t>(k)])] = true;
        }
    }

    // Counts records for the progress report; the leading 1 is the business row. Invoice lines are
    // not counted.
    const qint64 total = 1 + opt.customers + opt.suppliers + opt.items + opt.entries;
    qint64 done = 0;
    auto report = [&] {
        if (opt.progress) opt.progress(done, total);
    };

    // Runs `count` steps in transactions of at most batchSize records.
    auto inBatches = [&](qint64 count, const std::function<void(qint64)>& step) {
        // A step that throws ends the loop through its transaction, so done grows and progress is
        // reported only after a batch has finished. A count of 0 reports nothing.
        qint64 i = 0;
        while (i < count) {
            const qint64 end = std::min(count, i + opt.batchSize);
            db.inTransaction([&] {
                for (qint64 k = i; k < end; ++k) step(k);
            });
            done += end - i;
            i = end;
            report();
        }
    };

    // ---- customers, with what they owed when the books start ----------------------------------
    std::vector<Customer> customers;
    // The list is complete before the day book starts and doesn't grow after that, so pointers
    // handed out by anyCustomer stay valid.
    customers.reserve(static_cast<size_t>(opt.customers));
    std::vector<size_t> tradeCustomers;
    for (int i = 0; i < opt.customers; ++i) {
        Customer c;
        c.id = QString::fromLatin1(ids::kCustomer) + QString::number(setupMicros + i);
        c.businessId = biz;
        // One customer in twelve is a trade customer: i = 7, 19, 31 and so on.
        const bool trade = i % 12 == 7;
        if (trade) {
            const QString& name = tradeNames()[static_cast<size_t>(i / 12) % tradeNames().size()];
            // Counts how often the name list has been used up: i = 103 is the ninth trade
            // customer, so it takes the first name again with a 2 after it.
            const size_t round = static_cast<size_t>(i / 12) / tradeNames().size();
            c.name = round ? QStringLiteral("%1 %2").arg(name).arg(round + 1) : name;
            // Trade customers alternate between another state and the home state, so invoices show
            // both IGST and CGST with SGST.
            const bool otherState = (i / 12) % 2 == 0;
            c.gstin = gstin(rng, otherState ? rng.pick(otherStates()) : QStringLiteral("27"));
            // Stores the index this customer will have once it is appended below.
            tradeCustomers.push_back(customers.size());
        } else {
            const QString& first = rng.pick(firstNames());
            c.name = first + QLatin1Char(' ') + rng.pick(surnames());
        }
        c.phone = mobile(rng);
        if (rng.chance(0.6)) c.address = address(rng);
        static const double limits[] = {0, 2000, 5000, 10000, 25000};
        c.creditLimit = limits[rng.range(0, 4)];
        // A positive balance is owed to the shop, a negative one is credit the customer holds.
        // Advances are 100 to 2000 rupees, debts 50 to 8000. The two cases cannot meet, as i % 12
        // == 5 implies i % 3 == 2.
        if (i % 12 == 5)
            c.balance = -static_cast<double>(rng.range(1, 20) * 100);  // paid in advance
        else if (i % 3 == 0)
            c.balance = money::roundPaise(static_cast<double>(rng.range(5000, 800000)) / 100.0);  // udhaar
        // Recorded before the move below empties c, and before entries change the balance, so the
        // books can be checked against their starting point.
        result.openingBalances.insert(c.id, c.balance);
        customers.push_back(std::move(c));
    }
    inBatches(opt.customers, [&](qint64 i) { db.saveCustomer(customers[static_cast<size_t>(i)]); });

    // ---- suppliers, with what the shop owed them -----------------------------------------------
    std::vector<Supplier> suppliers;
    suppliers.reserve(static_cast<size_t>(opt.suppliers));
    for (int i = 0; i < opt.suppliers; ++i) {
        Supplier s;
        s.id = QString::fromLatin1(ids::kSupplier) + QString::number(setupMicros + i);
        s.businessId = biz;
        const QString& name = supplierNames()[static_cast<size_t>(i) % supplierNames().size()];
        const size_t round = static_cast<size_t>(i) / supplierNames().size();
        s.name = round ? QStringLiteral("%1 %2").arg(name).arg(round + 1) : name;
        s.phone = mobile(rng);
        // Suppliers are all given the home state code.
        s.gstin = gstin(rng, QStringLiteral("27"));
        s.address = QStringLiteral("Gala No. %1, Market Yard, Gultekdi, Pune 411037").arg(rng.range(1, 300));
        // Here a positive balance is what the shop owes: 2000 to 75000 rupees in hundreds, and
        // nothing for every fourth supplier.
        s.balance = i % 4 == 3 ? 0.0 : static_cast<double>(rng.range(20, 750) * 100);  // payables
        result.openingBalances.insert(s.id, s.balance);
        suppliers.push_back(std::move(s));
    }
    inBatches(opt.suppliers, [&](qint64 i) { db.saveSupplier(suppliers[static_cast<size_t>(i)]); });

    // ---- items, stocked for how fast they sell -------------------------------------------------
    // About two thirds of the entries are counter sales of 1-4 units; an item
    // sells `demand` units a day on average. The reorder level covers three
    // days of that, a restock about a week (in whole cartons of six).
    const double salesPerDay = 0.66 * static_cast<double>(opt.entries) / static_cast<double>(days);
    // 2.5 is the average of 1 to 4 units. For 1000 entries over 25 days and 60 items: 26.4 sales a
    // day give 1.1 units per item, a reorder base of 4 and a restock base of 12.
    const double demand = opt.items > 0 ? salesPerDay * 2.5 / opt.items : 0;
    const double reorderBase = std::max(3.0, std::ceil(3 * demand));
    const double restockBase = std::max(6.0, std::ceil(7 * demand / 6) * 6);
    std::vector<Item> items;
    items.reserve(static_cast<size_t>(opt.items));
    // Runs parallel to items: the same index gives the item and the size of its restock.
    std::vector<double> restockLot(static_cast<size_t>(opt.items));
    const auto& shelf = catalogue();
    for (int i = 0; i < opt.items; ++i) {
        // Walks the catalogue again and again: with 60 rows, item 60 is the first product once
        // more, now as pack 1 and named with #2.
        const CatalogueItem& base = shelf[static_cast<size_t>(i) % shelf.size()];
        const size_t pack = static_cast<size_t>(i) / shelf.size();
        Item it;
        it.id = QString::fromLatin1(ids::kItem) + QString::number(setupMicros + i);
        it.businessId = biz;
        it.name = QString::fromUtf8(base.name);
        if (pack) it.name += QStringLiteral(" #%1").arg(pack + 1);
        it.hsn = QString::fromLatin1(base.hsn);
        it.unit = QString::fromLatin1(base.unit);
        it.gstRate = base.gstRate;
        // Later packs vary the price a little (within 10%, whole rupees).
        const double factor = pack ? 1.0 + static_cast<double>(rng.range(-10, 10)) / 100.0 : 1.0;
        it.rate = money::roundRupee(base.rate * factor);
        // Both prices round separately, so the cost is held at or below the selling price.
        it.purchaseRate = std::min(it.rate, money::roundRupee(base.purchaseRate * factor));
        // Every fifth item is not watched (no reorder level).
        it.reorderThreshold = i % 5 == 4 ? 0.0 : reorderBase + static_cast<double>(rng.range(0, 2));
        // Adds 0, 6 or 12, which keeps the lot a multiple of six.
        restockLot[static_cast<size_t>(i)] = restockBase + 6.0 * static_cast<double>(rng.range(0, 2));
        // These start near or under their reorder level, yet they are queued for restocking only
        // once a sale lowers them. The others start one to two restocks above their level.
        if (i % 7 == 3)  // running low already
            it.stock = static_cast<double>(rng.range(1, static_cast<qint64>(reorderBase) + 2));
        else
            it.stock = it.reorderThreshold + static_cast<double>(rng.range(static_cast<qint64>(restockBase),
                                                                             static_cast<qint64>(2 * restockBase)));
        result.openingStock.insert(it.id, it.stock);
        items.push_back(std::move(it));
    }
    inBatches(opt.items, [&](qint64 i) { db.saveItem(items[static_cast<size_t>(i)]); });

    // ---- the day book, in time order ------------------------------------------------------------
    // The in-memory records follow every adjustment written, so that the next
    // entry is drawn from the shop as it stands at that moment.
    BillingService billing(db);
    // Must agree with the first two digits of the business's GSTIN below and with the home-state
    // customers above, since the tax split compares against it.
    const QString bizState = QStringLiteral("27");
    // Empty at first, so the first invoice sets it. Numbering restarts when the prefix changes,
    // which relies on invoices being written in time order.
    QString currentPrefix;
    int sequence = 0;
    double expenseWeights = 0;
    for (const auto& e : expenseKinds()) expenseWeights += e.weight;
    // Items waiting for their restock, by the time it is due.
    std::multimap<qint64, size_t> restockDue;
    // Keeps an item from being queued a second time while its restock is pending; writeRestock
    // clears the mark.
    std::vector<bool> awaitingRestock(static_cast<size_t>(opt.items), false);
    // Holds the category followed by the year and month, such as rent2025-06.
    QSet<QString> paidThisMonth;

    // The last four digits of the time in milliseconds, without padding: 1700000000123456 gives
    // V-123. The numbers repeat every ten seconds, so they don't identify an entry; its id does.
    auto voucher = [](qint64 micros) -> QString {
        return QStringLiteral("V-") + QString::number((micros / 1000) % 10000);
    };
    auto anyCustomer = [&]() -> Customer* {
        if (customers.empty()) return nullptr;
        return &customers[static_cast<size_t>(rng.range(0, static_cast<qint64>(customers.size()) - 1))];
    };
    // A customer who owes something, found by a few tries.
    auto debtor = [&]() -> Customer* {
        // Tries at most 12 customers instead of scanning thousands, and may return null although
        // somebody owes. The limit of 50 matches the smallest part payment.
        for (int tries = 0; tries < 12; ++tries) {
            Customer* c = anyCustomer();
            if (c && c->balance >= 50) return c;
        }
        return nullptr;
    };
    auto owedSupplier = [&]() -> Supplier* {
        if (suppliers.empty()) return nullptr;
        // Starts at a random supplier and goes once around the list, so it finds one who is owed
        // 500 or more whenever there is one.
        const size_t start = static_cast<size_t>(rng.range(0, static_cast<qint64>(suppliers.size()) - 1));
        for (size_t k = 0; k < suppliers.size(); ++k) {
            Supplier& s = suppliers[(start + k) % suppliers.size()];
            if (s.balance >= 500) return &s;
        }
        return nullptr;
    };
    auto lowered = [&](size_t itemIndex, qint64 micros) {
        const Item& it = items[itemIndex];
        // Call it after the stock was reduced. Items with a reorder level of 0 are not queued, so
        // they simply sell out.
        if (it.reorderThreshold > 0 && it.stock <= it.reorderThreshold && !awaitingRestock[itemIndex]) {
            awaitingRestock[itemIndex] = true;
            // Delivery falls due 18 to 48 hours after the sale that reached the level.
            restockDue.emplace(micros + rng.range(18, 48) * 3600 * kMicrosPerSecond, itemIndex);
        }
    };

    auto writeInvoice = [&](qint64 micros) {
        const Timestamp at = Timestamp::fromMicros(micros);
        const QString prefix = fyPrefix(at.date());
        if (prefix != currentPrefix) {
            currentPrefix = prefix;
            sequence = 0;
        }
        ++sequence;

        Invoice inv;
        // Entry slots have distinct microseconds, so the id is unique among the invoices.
        inv.id = QString::fromLatin1(ids::kInvoice) + QString::number(micros);
        inv.businessId = biz;
        inv.invoiceNo = prefix + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
        inv.invoiceDate = at;
        Customer* cust = nullptr;
        // One share of 20% goes to trade customers, 55% to a customer drawn from the whole list,
        // and the rest stays a counter sale. Without trade customers the second case takes their
        // share as well; without customers it's a counter sale too.
        const double r = rng.unit();
        if (r < 0.2 && !tradeCustomers.empty())
            cust = &customers[tradeCustomers[static_cast<size_t>(rng.range(0, static_cast<qint64>(tradeCustomers.size()) - 1))]];
        else if (r < 0.75)
            cust = anyCustomer();
        inv.customerName = QStringLiteral("Counter Sale");
        if (cust) {
            inv.customerId = cust->id;
            inv.customerName = cust->name;
            inv.customerPhone = cust->phone;
            inv.customerGstin = cust->gstin;
        }
        // Only a GSTIN from another state leads to IGST; a customer without one is taxed as local.
        const bool interState = inv.customerGstin && !inv.customerGstin->startsWith(bizState);
        // Only a known customer can leave an invoice open, as the debt needs somebody to carry it.
        if (cust && rng.chance(0.15)) {
            inv.status = QStringLiteral("UNPAID");
            inv.dueDate = at.date().addDays(15);
        }

        InvoiceLines lines;
        for (int n = 0; n < opt.linesPerInvoice; ++n) {
            // The list can't be empty here: validate refuses options that give invoices but no
            // items.
            const Item& it = items[static_cast<size_t>(rng.range(0, static_cast<qint64>(items.size()) - 1))];
            const double qty = static_cast<double>(rng.range(1, 6));
            const double amount = money::roundPaise(qty * it.rate);
            // 290 rupees at 5% make 14.50 tax: 7.25 CGST and 7.25 SGST within the state, or 14.50
            // IGST across states. CGST and SGST share one rounded half, so they're always equal.
            const double tax = amount * it.gstRate / 100.0;
            const double cgst = interState ? 0.0 : money::roundPaise(tax / 2);
            const double igst = interState ? money::roundPaise(tax) : 0.0;
            InvoiceLine line;
            line.itemName = it.name;
            line.hsn = it.hsn.value_or(QString());
            line.qty = qty;
            line.unit = it.unit;
            line.rate = it.rate;
            line.gstRate = it.gstRate;
            line.amount = amount;
            line.cgst = cgst;
            line.sgst = cgst;
            line.igst = igst;
            lines << line;
            inv.subtotal += amount;
            inv.cgst += cgst;
            inv.sgst += cgst;
            inv.igst += igst;
        }
        // The lines are already in whole paise; rounding the sums removes what adding doubles
        // leaves behind.
        inv.subtotal = money::roundPaise(inv.subtotal);
        inv.cgst = money::roundPaise(inv.cgst);
        inv.sgst = money::roundPaise(inv.sgst);
        inv.igst = money::roundPaise(inv.igst);
        inv.total = money::roundPaise(inv.subtotal + inv.cgst + inv.sgst + inv.igst);
        // The app's own operation: invoice, lines, its sale entry and, when
        // unpaid, the customer's balance. The sample's stock is kept by its
        // own sales and restocking, so the invoices leave it as it is.
        billing.storeInvoice(inv, lines, WriteMode::Insert, StockMove::None);
        // Only the copy changes here. storeInvoice has already moved the stored balance, so
        // calling adjustCustomerBalance as writeSale does would count the debt twice.
        if (cust && !inv.isPaid()) cust->balance += inv.total;
        ++result.invoices;
        result.invoiceLines += lines.size();
    };

    // A counter sale of one item (as much as is on hand), or of loose goods
    // when the shop has no items or nothing of the drawn ones in stock.
    auto writeSale = [&](LedgerEntry& e, qint64 micros) {
        e.type = EntryType::sale;
        e.category = QStringLiteral("sales");
        std::optional<size_t> sold;
        qint64 qty = 0;
        // Up to six draws to find an item in stock. With nothing found, the sale becomes one of
        // loose goods and no stock moves.
        for (int tries = 0; tries < 6 && !items.empty() && !sold; ++tries) {
            const size_t k = static_cast<size_t>(rng.range(0, static_cast<qint64>(items.size()) - 1));
            // Sells no more than is there: a draw of 4 with 3 on hand sells 3. Zero means another
            // try.
            qty = std::min<qint64>(rng.range(1, 4), static_cast<qint64>(items[k].stock));
            if (qty > 0) sold = k;
        }
        if (sold) {
            const Item& it = items[*sold];
            e.amount = money::roundPaise(static_cast<double>(qty) * it.rate);
            e.description = QStringLiteral("%1 x %2").arg(it.name).arg(qty);
        } else {
            e.amount = static_cast<double>(rng.range(2, 40) * 10);
            e.description = QStringLiteral("Counter sale");
        }
        Customer* cust = nullptr;
        // 15% go on credit, 40% are cash and 45% UPI. When there are no customers, the credit
        // share falls to cash and cust stays null.
        const double m = rng.unit();
        if (m < 0.15 && (cust = anyCustomer())) {
            e.paymentMode = QStringLiteral("CREDIT");
            e.customerId = cust->id;
        } else {
            e.paymentMode = m < 0.55 ? QStringLiteral("CASH") : QStringLiteral("UPI");
        }
        db.addEntry(e);
        if (sold) {
            // The stored stock and its copy move together, and the reorder test must see the
            // reduced figure.
            db.adjustItemStock(items[*sold].id, -static_cast<double>(qty));
            items[*sold].stock -= static_cast<double>(qty);
            lowered(*sold, micros);
        }
        if (cust) {
            db.adjustCustomerBalance(cust->id, e.amount);
            cust->balance += e.amount;
        }
    };

    auto writeRestock = [&](LedgerEntry& e, size_t k) {
        Item& it = items[k];
        const double qty = restockLot[k];
        e.type = EntryType::purchase;
        e.category = purchaseCategory(it.hsn.value_or(QString()));
        e.amount = money::roundPaise(qty * it.purchaseRate);
        // The supplier follows from the item's index, so an item comes from the same one each
        // time.
        Supplier* sup = suppliers.empty() ? nullptr : &suppliers[k % suppliers.size()];
        e.description = QStringLiteral("%1 x %2").arg(it.name).arg(static_cast<qint64>(qty));
        if (sup) e.description = *e.description + QStringLiteral(" from ") + sup->name;
        const double m = rng.unit();
        // 40% cash, 40% UPI and 20% on credit. Without a supplier the credit share becomes UPI,
        // which is why sup can be used unchecked under onCredit.
        e.paymentMode = m < 0.4 ? QStringLiteral("CASH") : m < 0.8 || !sup ? QStringLiteral("UPI") : QStringLiteral("CREDIT");
        const bool onCredit = e.paymentMode == QLatin1String("CREDIT");
        if (onCredit) e.supplierId = sup->id;
        db.addEntry(e);
        db.adjustItemStock(it.id, qty);
        it.stock += qty;
        // Cleared so that a later sale can queue the item again.
        awaitingRestock[k] = false;
        if (onCredit) {
            db.adjustSupplierBalance(sup->id, e.amount);
            sup->balance += e.amount;
        }
    };

    auto writeEntry = [&](qint64 micros, bool mustSell) {
        LedgerEntry e;
        e.id = QString::fromLatin1(ids::kEntry) + QString::number(micros);
        e.businessId = biz;
        e.createdAt = Timestamp::fromMicros(micros);
        e.voucherNo = voucher(micros);
        e.source = rng.chance(0.65) ? QStringLiteral("manual") : QStringLiteral("voice");
        // Skips the draws below and guarantees that the slot is a sale.
        if (mustSell) return writeSale(e, micros);
        // A restock that is due comes first.
        if (!restockDue.empty() && restockDue.begin()->first <= micros && rng.chance(0.7)) {
            // The index is read before the erase, which invalidates the iterator. begin() is the
            // delivery that has waited longest.
            const size_t k = restockDue.begin()->second;
            restockDue.erase(restockDue.begin());
            return writeRestock(e, k);
        }
        // 9% are customer payments, 7% expenses and the rest sales. If no debtor is found, the
        // payment slot turns into a sale at the end.
        const double r = rng.unit();
        if (r < 0.09) {
            if (Customer* c = debtor()) {
                e.type = EntryType::paymentReceived;
                e.category = QStringLiteral("payment_in");
                e.description = QStringLiteral("Customer Payment Received");
                e.paymentMode = rng.chance(0.55) ? QStringLiteral("CASH") : QStringLiteral("UPI");
                e.customerId = c->id;
                // 35% pay in full, 4% pay 100 to 1000 rupees on top and go into credit, and the
                // rest pay 20% to 70% in steps of 50. From 1130 owed, a factor of 0.45 gives 508.5
                // and so 500. The floor of 50 can't exceed the debt, because debtor() asks for at
                // least 50.
                const double p = rng.unit();
                if (p < 0.35)
                    e.amount = money::roundPaise(c->balance);  // settles the khata
                else if (p < 0.39)
                    e.amount = money::roundRupee(c->balance) + static_cast<double>(rng.range(1, 10) * 100);  // and an advance
                else
                    e.amount = std::max(50.0, std::floor(c->balance * (0.2 + 0.5 * rng.unit()) / 50) * 50);
                db.addEntry(e);
                db.adjustCustomerBalance(c->id, -e.amount);
                c->balance -= e.amount;
                return;
            }
        } else if (r < 0.16) {
            e.type = EntryType::expense;
            e.paymentMode = rng.chance(0.7) ? QStringLiteral("CASH") : QStringLiteral("UPI");
            // A monthly bill that has fallen due inside the books comes first.
            const QDate date = e.createdAt.date();
            for (const MonthlyCost& cost : monthlyCosts()) {
                const QDate due(date.year(), date.month(), cost.day);
                const QString key = QString::fromLatin1(cost.category) + date.toString(QStringLiteral("yyyy-MM"));
                // Skips a bill not yet due, one due before the books begin, and one paid this
                // month. Books starting on 15 June have no rent for June. The month comes from the
                // entry's date, so a bill that finds no expense slot in its month is not carried
                // over.
                if (date < due || due < firstDay || paidThisMonth.contains(key)) continue;
                paidThisMonth.insert(key);
                e.category = QString::fromLatin1(cost.category);
                e.description = QString::fromUtf8(cost.description);
                e.amount = static_cast<double>(rng.range(static_cast<qint64>(cost.minAmount), static_cast<qint64>(cost.maxAmount)));
                db.addEntry(e);
                return;
            }
            Supplier* sup = rng.chance(0.12) ? owedSupplier() : nullptr;
            if (sup) {
                // Part of what is owed, in hundreds.
                e.category = QStringLiteral("supplier_payment");
                e.description = QStringLiteral("Vendor Payment: ") + sup->name;
                e.supplierId = sup->id;
                // Pays 20% to 50%, rounded down to hundreds but at least 100 and never above the
                // debt: 4350 owed with a factor of 0.35 gives 1522.5, so 1500.
                e.amount = std::min(money::roundPaise(sup->balance),
                                    std::max(100.0, std::floor(sup->balance * (0.2 + 0.3 * rng.unit()) / 100) * 100));
                db.addEntry(e);
                db.adjustSupplierBalance(sup->id, -e.amount);
                sup->balance -= e.amount;
                return;
            }
            // Walks the weights as a wheel of 57: a pick of 40 passes the first kind, leaves 10
            // and stops at the second, whose weight is 14. The last kind is preset in case
            // rounding carries the pick past the end.
            double pickAt = rng.unit() * expenseWeights;
            const ExpenseKind* kind = &expenseKinds().back();
            for (const auto& k : expenseKinds()) {
                if (pickAt < k.weight) {
                    kind = &k;
                    break;
                }
                pickAt -= k.weight;
            }
            e.category = QString::fromUtf8(kind->category);
            e.description = QString::fromUtf8(kind->description);
            e.amount = static_cast<double>(rng.range(static_cast<qint64>(kind->minAmount), static_cast<qint64>(kind->maxAmount)));
            db.addEntry(e);
            return;
        }
        writeSale(e, micros);
    };

    // Runs in time order, which the invoice numbers, the due restocks and the running balances
    // depend on.
    inBatches(opt.entries, [&](qint64 k) {
        const qint64 micros = when[static_cast<size_t>(k)];
        if (isInvoice[static_cast<size_t>(k)])
            writeInvoice(micros);
        else
            writeEntry(micros, firstOfDay[static_cast<size_t>(k)]);
        // Invoices count as entries too, so this ends at opt.entries.
        ++result.entries;
    });

    // ---- the shop itself, last: until it exists the books are not offered --------------------
    Business b;
    b.id = biz;
    // Trimmed in the same way as in the business id, so the two agree.
    b.ownerId = opt.ownerId.trimmed();
    b.name = opt.businessName;
    // Computes the last character instead of spelling it out, so the number always passes the
    // check digit rule.
    b.gstin = []() -> QString {
        const QString first14 = QStringLiteral("27AAKPG4821K1Z");
        return first14 + gstinCheckChar(first14);
    }();
    b.address = QStringLiteral("Shop No. 4, Sai Darshan Complex, Paud Road, Kothrud, Pune, Maharashtra 411038");
    b.stateCode = bizState;
    b.email = QStringLiteral("shreeganeshkirana@gmail.com");
    b.phone = QStringLiteral("9822045678");
    b.upiId = QStringLiteral("shreeganesh@okaxis");
    b.sector = BusinessSector::retail;
    // Once this row is stored, the countBusinesses test at the top refuses another seed.
    db.inTransaction([&] { db.saveBusiness(b); });
    // The sector counters' example rows, so each counter has something to show.
    SectorExamples::seed(db, biz, now);
    // Accounts for the 1 in total, so the last report shows done equal to total.
    ++done;
    report();

    result.customers = opt.customers;
    result.suppliers = opt.suppliers;
    result.items = opt.items;
    return result;
}

}  // namespace

DemoResult DemoData::seed(DbService& db, const DemoOptions& opt) {
    // Checked outside the transaction, so wrong options fail before the database is involved.
    validate(opt);
    // All of the books or none: the batches are savepoints of one
    // transaction, so a seed that fails or is killed midway leaves no half
    // shop behind, and the next seed starts on an empty database.
    DemoResult result;
    // result is assigned only when seedBooks returns; an exception undoes the writes and passes on
    // to the caller.
    db.inTransaction([&] { result = seedBooks(db, opt); });
    return result;
}

}  // namespace tijorix
