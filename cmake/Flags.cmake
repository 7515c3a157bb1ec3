# One INTERFACE target carries the project's warnings and sanitizer flags.
add_library(nimbolt_flags INTERFACE)
target_compile_options(nimbolt_flags INTERFACE -Wall -Wextra)
if(NIMBOLT_WERROR)
  target_compile_options(nimbolt_flags INTERFACE -Werror)
endif()
# The version the program sends, stores and shows, from the project() line.
target_compile_definitions(nimbolt_flags INTERFACE NIMBOLT_VERSION="${PROJECT_VERSION}")

if(NIMBOLT_SANITIZE)
  target_compile_options(nimbolt_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(nimbolt_flags INTERFACE -fsanitize=address,undefined)
endif()
if(NIMBOLT_TSAN)
  target_compile_options(nimbolt_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(nimbolt_flags INTERFACE -fsanitize=thread)
endif()
if(NIMBOLT_FUZZ)
  # Instrument the code under test too, so the fuzzers see its branches.
  target_compile_options(nimbolt_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                 -fno-omit-frame-pointer)
  target_link_options(nimbolt_flags INTERFACE -fsanitize=address,undefined)
endif()
