/*
 * Copies the format character by character and puts arguments in place of the placeholders, with a
 * running index for those that carry no number. Numbered ones leave that index alone, so in "%2$@
 * %@" the second placeholder takes the first argument.
 */
#include "Classes/entities/TextFormat.h"

#include <cctype>

std::string formatText(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // An optional position "n$", then the conversion.
        size_t j = i + 1;
        size_t position = 0;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])))
            position = position * 10 + static_cast<size_t>(format[j++] - '0');
        // Positions count from 1, so "%0$@" is not numbered and stays as text.
        const bool numbered = position > 0 && j < format.size() && format[j] == '$';
        // Digits without "$" (a field width) are no placeholder of ours.
        j = numbered ? j + 1 : i + 1;
        if (j >= format.size() || (format[j] != '@' && format[j] != 'd' && format[j] != 'i')) {
            // Only the percent sign is copied here; the characters behind it follow on the next
            // turns.
            out += format[i];
            continue;
        }
        const size_t index = numbered ? position - 1 : next++;
        if (index < args.size())
            out += args[index];
        else
            out.append(format.substr(i, j - i + 1));
        i = j;
    }
    return out;
}
