/*
 * Forwards a program's wishes to the location service it was built with, which keeps the list of
 * managers and sets this one's updating flag. The manager is on that list from constructor to
 * destructor, so the service must outlive it.
 */
#include "Platform/location/LocationManager.h"

#include "Platform/location/LocationManagerDelegate.h"
#include "Platform/location/SimulatedLocationService.h"

namespace loc {

LocationManager::LocationManager() : LocationManager(locationService()) {}

LocationManager::LocationManager(SimulatedLocationService& service) : service_(service) {
    service_.attach(this);
}

LocationManager::~LocationManager() {
    service_.detach(this);
}

// Answers for this computer's service, even when a manager was built with another one.
bool LocationManager::locationServicesEnabled() {
    return locationService().servicesEnabled();
}

AuthorizationStatus LocationManager::authorizationStatus() {
    return locationService().status();
}

void LocationManager::requestAlwaysAuthorization() {
    service_.requestAuthorization(this);
}

void LocationManager::startUpdatingLocation() {
    service_.setUpdating(this, true);
}

void LocationManager::stopUpdatingLocation() {
    service_.setUpdating(this, false);
}

void LocationManager::setDelegate(LocationManagerDelegate* delegate) {
    delegate_ = delegate;
}

}  // namespace loc
