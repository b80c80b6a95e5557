#pragma once

class KVUiServices;
class KVNavigation;
class KVAppData;
class KVTimerServices;
class KVSensorServices;
class KVWebServices;
class ExlogOpeners;
class ExlibOpeners;
class RoutinesOpeners;
class HistoryOpeners;
class TimersOpeners;
class SensorsOpeners;
class MeasureOpeners;
class CalcOpeners;
class ServicesOpeners;
class ServerOpeners;
class ShellOpeners;

// The openers of other screens, one group per subsystem, so that a screen depends only on the
// screens it leads to.
struct KVOpeners {
    ExlogOpeners& exlog;
    ExlibOpeners& exlib;
    RoutinesOpeners& routines;
    HistoryOpeners& history;
    TimersOpeners& timers;
    SensorsOpeners& sensors;
    MeasureOpeners& measure;
    CalcOpeners& calc;
    ServicesOpeners& services;
    ServerOpeners& server;
    ShellOpeners& shell;
};

// How a screen reaches the application: handed to every screen when it is made, copied by
// value (it only refers), and valid while the application's navigation stack exists.
struct KVScreenContext {
    KVUiServices& ui;
    KVNavigation& nav;
    KVAppData& data;
    KVTimerServices& timers;
    KVSensorServices& sensors;
    KVWebServices& web;
    KVOpeners open;

    // The context of one object that implements every group (the application object, or a
    // test's stand-in for it).
    template <class App>
    static KVScreenContext of(App& app) {
        return {
            app, app, app, app, app, app, {app, app, app, app, app, app, app, app, app, app, app}};
    }
};
