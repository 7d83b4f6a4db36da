#!/usr/bin/env bash
# Prints how many compile jobs this machine can run at once: one per core, but no more than the
# free memory holds (about 1.5 GiB a job, 1.75 GiB with the sanitizers: the largest sanitized
# source file peaks at about 1.7 GB, most stay under 0.7 GB).
# Usage: build-jobs.sh [cmake args...] (a -DQV_SANITIZE=ON among them selects the larger size).
per_job_mib=1536
for arg in "$@"; do
  [ "$arg" = "-DQV_SANITIZE=ON" ] && per_job_mib=1792
done
cores="$(nproc)"
avail_kib="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)"
by_memory=$(( avail_kib / 1024 / per_job_mib ))
jobs=$(( by_memory < cores ? by_memory : cores ))
[ "$jobs" -lt 1 ] && jobs=1
echo "$jobs"
