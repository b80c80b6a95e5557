#include "Classes/context/ShellOpeners.h"

void ShellOpeners::hintFilesNext() {
    writableState().needHintFiles = true;
}
