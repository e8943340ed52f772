# The Linux bundle: the runner, the engine, the toolkit binding and the plug-ins side by side,
# the application library as data/app.so and its assets in data/app_assets/. Every file finds
# its libraries relative to itself, so a bundle runs from wherever it is copied.

# Puts a program or shared library of the bundle into `dir`.
function(desktop_bundle_target target dir)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${dir}
        LIBRARY_OUTPUT_DIRECTORY ${dir}
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "$ORIGIN")
endfunction()

# Makes the shared library `target` the application of the bundle in `dir`: data/app.so.
function(desktop_bundle_application target dir)
    set_target_properties(${target} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${dir}/data
        PREFIX ""
        OUTPUT_NAME app
        SUFFIX ".so"
        BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "$ORIGIN/..")
endfunction()
