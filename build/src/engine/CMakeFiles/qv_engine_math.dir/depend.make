# Empty dependencies file for qv_engine_math.
# This may be replaced when dependencies are built.
