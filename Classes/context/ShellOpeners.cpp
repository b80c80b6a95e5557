/*
 * Changes shell state and preferences through private accessors that the shell implements.
 */
#include "Classes/context/ShellOpeners.h"

#include "Classes/context/KVPrefsStruct.h"

void ShellOpeners::hintFilesNext() {
    writableState().needHintFiles = true;
}

void ShellOpeners::showTipsFromFirstKind() {
    writablePrefs().tipLastType = 0;
}
