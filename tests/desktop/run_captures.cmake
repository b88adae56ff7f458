# Plays the capture scripts in a virtual X display with software OpenGL and no sound device, once
# on OpenGL 3.3 (--gl) and once on OpenGL ES 3.0 (the default where the driver has it), then Persian typed into a text input. Pictures of an earlier run are removed first, so a run
# that draws nothing cannot pass on them.
file(REMOVE boot.png hub.png world.png world_gles.png persian_typing.png persian_typed.png persian_name_header.png
  gift_code_typed.png persian_paragraph.png)
set(ENV{LIBGL_ALWAYS_SOFTWARE} 1)
set(ENV{SDL_AUDIODRIVER} dummy)
foreach(run "${SCRIPT_DIR}/captures.txt;--gl" "${SCRIPT_DIR}/captures_gles.txt" "${SCRIPT_DIR}/persian_input.txt")
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x900x24" ${STREETGARAGE} ${run} --store :memory: --seed 1
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the capture script ${run} failed (${result})")
  endif()
endforeach()
