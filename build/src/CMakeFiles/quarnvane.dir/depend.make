# Empty dependencies file for quarnvane.
# This may be replaced when dependencies are built.
