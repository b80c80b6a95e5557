/*
 * Cuts a message link's address at its colons into a verb and an argument, and completes the
 * address an "out" link opens.
 */
#include "Classes/ui/MessageLink.h"

#include "Classes/entities/KVUtils.h"

MessageLink MessageLink::parse(const std::string& address) {
    const auto pieces = KVUtils::split(address, ':');
    MessageLink link;
    link.verb = std::string(pieces[0]);
    // An address without a colon, such as "reload", gives one piece, so the argument stays empty.
    if (pieces.size() > 1) link.argument = std::string(pieces[1]);
    return link;
}

std::string MessageLink::outAddress(const std::string& argument) {
    return argument.rfind("http", 0) == 0 ? argument : "http://" + argument;
}
