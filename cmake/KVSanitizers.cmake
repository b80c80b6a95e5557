# What the sanitizer build (-DKV_SANITIZE=ON) compiles each kind of code with. Every target
# gets the options of its precompiled-header holder (kv_use_pch), which must match them:
#   KV_FLAGS_FULL     AddressSanitizer and UndefinedBehaviorSanitizer: the code that handles
#                     outside input and memory (platform layers with the display and the
#                     codecs, entities, data, net) and the tools;
#   KV_FLAGS_SCREENS  AddressSanitizer alone: the screens and their logic (the ui, shell,
#                     exlog, exlib, routines, history and measure libraries, the application
#                     object). -DKV_SANITIZE_SCREENS_FULL=ON adds UndefinedBehaviorSanitizer,
#                     for a run now and then;
#   KV_FLAGS_TEST     the test programs and their shared helpers: AddressSanitizer without its
#                     use-after-scope checks and no UndefinedBehaviorSanitizer (the code under
#                     test keeps both): instrumenting the tests' many short-lived temporaries
#                     took a fifth of a test batch's compile time. At -O0, which compiles a
#                     quarter faster than -Og with GCC (with GCC the code under test keeps
#                     -Og; Clang compiles everything at -O0, see below), and without line
#                     tables, which cost a batch of tests a tenth to a fifth of its compile
#                     time: a report's frames in test code name their functions, and a failed
#                     expectation names its file and line itself.
# -g1 keeps what the sanitizers' stack traces show (functions, inlined frames, file and line)
# and drops the variables' descriptions, which cost a large part of the build. -Og optimises
# less than -O1, and UndefinedBehaviorSanitizer's vptr check (a dynamic type check at every
# member access and cast of a polymorphic class) nearly doubles a source's compile time.
option(KV_SANITIZE_SCREENS_FULL "Screens also under UndefinedBehaviorSanitizer" OFF)
set(KV_FLAGS_FULL "")
set(KV_FLAGS_SCREENS "")
set(KV_FLAGS_TEST "")
if(KV_SANITIZE)
    # Clang compiles sanitized code at -O0 in a third of the time it takes at -Og (its -O1);
    # GCC takes as long at -O0 as at -Og, where the tests run faster.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options(-O0)
    else()
        add_compile_options(-Og)
    endif()
    add_compile_options(-g1 -fno-omit-frame-pointer)
    set(KV_FLAGS_FULL -fsanitize=address,undefined -fno-sanitize=vptr
                      -fno-sanitize-recover=undefined)
    if(KV_SANITIZE_SCREENS_FULL)
        set(KV_FLAGS_SCREENS ${KV_FLAGS_FULL})
    else()
        set(KV_FLAGS_SCREENS -fsanitize=address)
    endif()
    set(KV_FLAGS_TEST -fsanitize=address -fno-sanitize-address-use-after-scope -O0 -g0)
    # Every program links both runtimes: it holds code of both kinds.
    add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
endif()

# ThreadSanitizer, for a run now and then of the tests whose code runs on several threads (the
# heart-rate monitor's queue and the main loop: test_sensors), outside CI. It cannot be combined
# with AddressSanitizer:
#   cmake -S . -B build/tsan -G Ninja -DKV_TSAN=ON && ninja -C build/tsan test_sensors
option(KV_TSAN "Build everything with ThreadSanitizer" OFF)
if(KV_TSAN)
    if(KV_SANITIZE)
        message(FATAL_ERROR "KV_TSAN and KV_SANITIZE exclude each other")
    endif()
    add_compile_options(-fsanitize=thread -O1 -g1 -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
