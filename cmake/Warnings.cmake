# The warning set of every target of ours. Warnings are errors unless KESTRUNE_WERROR is OFF (for
# trying a newer compiler); the presets that the tests build keep it ON.
option(KESTRUNE_WERROR "Treat warnings as errors" ON)

function(kestrune_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
    -Wnull-dereference -Wcast-qual -Wimplicit-fallthrough
    $<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond -Wlogical-op>
    $<$<BOOL:${KESTRUNE_WERROR}>:-Werror>)
endfunction()
