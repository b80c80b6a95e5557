/*
 * Saves the preferences together with the store from secrets() and passes on the result.
 */
#include "MyApp/MyApp.h"

bool MyApp::prefsSave() {
    return prefs_.save(secrets());
}
