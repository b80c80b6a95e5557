# With -DKV_BUILD_TIMES=ON every compile, archive and link step runs under scripts/step-time,
# which logs its CPU time to step-times.log in the build folder; scripts/build-times prints
# the summary. CPU time, unlike the wall time of .ninja_log, stays right on a busy machine.
option(KV_BUILD_TIMES "Log the CPU time of every compile and link step (scripts/build-times)" OFF)
if(KV_BUILD_TIMES)
    set(kv_step_time "${PROJECT_SOURCE_DIR}/scripts/step-time ${CMAKE_BINARY_DIR}/step-times.log")
    set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE ${kv_step_time})
    set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK ${kv_step_time})
endif()
