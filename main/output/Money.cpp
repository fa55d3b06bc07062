/*
 * Does fixed-point decimal arithmetic on a 64-bit count of millionths, with 128-bit intermediates.
 * Values enter through Parse, which Of also uses, and leave as text through Rounded. Both rounding
 * methods and Times share DividedRounded, so ties are treated alike throughout.
 */
#include "output/Money.h"

#include <QRegularExpression>

namespace {

constexpr std::int64_t kScale = 1'000'000;

__int128 PowerOfTen(int exponent) {
    __int128 power = 1;
    while (exponent-- > 0) {
        power *= 10;
    }
    return power;
}

// `value` divided by `divisor`, rounded half away from zero.
__int128 DividedRounded(__int128 value, __int128 divisor) {
    const __int128 half = divisor / 2;
    return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

}  // namespace

std::optional<Amount> Amount::Parse(const QString& text) {
    // The decimal spellings a stored value has: "12", "-0.05", "1.5e-07", "3.5E+20".
    static const QRegularExpression kNumber(
        QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?\\s*$"));
    const QRegularExpressionMatch match = kNumber.match(text);
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty())) {
        return std::nullopt;
    }
    const QString digits = match.captured(2) + match.captured(3);
    // The power of ten that turns the digits into millionths. "-0.05" gives digits 005 and
    // exponent 0 - 2 + 6 = 4, so 5 becomes 50000; the sign is applied at the end.
    int exponent = match.captured(4).toInt() - static_cast<int>(match.captured(3).size()) + 6;
    __int128 units = 0;
    for (const QChar digit : digits) {
        units = units * 10 + digit.digitValue();
        // Stopping at 2^100 leaves room for the next multiplication by ten within 128 bits.
        if (units > (__int128(1) << 100)) {
            return std::nullopt;  // far beyond any amount
        }
    }
    while (exponent > 0) {
        units *= 10;
        --exponent;
        if (units > (__int128(1) << 100)) {
            return std::nullopt;
        }
    }
    if (exponent < 0) {
        // Units are at most 2^100, about 1.27e30, so dividing by 10^31 or more rounds to zero; the
        // shortcut also keeps PowerOfTen from overflowing.
        units = exponent < -30 ? 0 : DividedRounded(units, PowerOfTen(-exponent));
    }
    if (units > INT64_MAX) {
        return std::nullopt;
    }
    const auto millionths = static_cast<std::int64_t>(units);
    return Amount(match.captured(1) == QLatin1String("-") ? -millionths : millionths);
}

std::optional<Amount> Amount::Of(const Value& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        return Parse(QString::number(*whole));
    }
    if (IsNull(value)) {
        return std::nullopt;
    }
    return Parse(ValueToText(value));
}

Amount Amount::Times(Amount factor) const {
    // The raw product is scaled twice, so one scale is divided out: 2950000000 * 50000 / 1000000 =
    // 147500000, which is 147.5.
    return Amount(static_cast<std::int64_t>(
        DividedRounded(__int128(millionths_) * factor.millionths_, kScale)));
}

Amount Amount::RoundedTo(int decimals) const {
    // Takes 0 to 6 decimals; at 7 the step would be zero and the division fail.
    const __int128 step = kScale / PowerOfTen(decimals);
    return Amount(static_cast<std::int64_t>(DividedRounded(millionths_, step) * step));
}

QString Amount::Rounded(int decimals) const {
    const auto one = static_cast<std::int64_t>(PowerOfTen(decimals));
    // Counts minor units: 147.5 gives 14750 at two decimals, then "147" and "50". The sign comes
    // from this rounded count, so -0.004 prints "0.00".
    const std::int64_t units = RoundedTo(decimals).millionths_ / (kScale / one);
    const std::int64_t magnitude = units < 0 ? -units : units;
    QString text = QString::number(magnitude / one);
    if (decimals > 0) {
        text += QLatin1Char('.') +
                QStringLiteral("%1").arg(magnitude % one, decimals, 10, QLatin1Char('0'));
    }
    return units < 0 ? QLatin1Char('-') + text : text;
}

int DecimalsOf(const QString& currency) {
    const QString code = currency.trimmed().toUpper();
    return code == QLatin1String("NTD") || code == QLatin1String("JPY") ? 0 : 2;
}
