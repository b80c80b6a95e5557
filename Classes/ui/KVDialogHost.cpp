/*
 * Finds the dialog host by casting the shared application's delegate to it.
 */
#include "Classes/ui/KVDialogHost.h"

#include "Platform/ui/Application.h"
#include "Platform/ui/ApplicationDelegate.h"

KVDialogHost* KVDialogHost::current() {
    return dynamic_cast<KVDialogHost*>(ui::Application::shared().delegate());
}
