#!/bin/bash
# The guide's pictures are what scripts/guide_pictures.sh makes now: each file of docs/images/
# made afresh and found identical, and no picture missing or left over; and each read strictly
# (every CRC checked, through to its end).
#
#   guide_pictures_test.sh DOTMQ SOURCE WORKDIR PNG_CHECK
set -u
dotmq=$1 source=$2 work=$3 png_check=$4

rm -rf "$work" && mkdir -p "$work" || exit 1
bash "$source/scripts/guide_pictures.sh" "$dotmq" "$work" || {
    echo "FAIL: scripts/guide_pictures.sh failed"
    exit 1
}
diff <(cd "$source/docs/images" && ls) <(cd "$work" && ls) || {
    echo "FAIL: the pictures in docs/images are not the ones the script makes (< checked in, > made)"
    exit 1
}
status=0
"$png_check" "$work"/*.png || {
    echo "FAIL: pictures that libpng does not read without complaint"
    status=1
}
for picture in "$work"/*.png; do
    name=$(basename "$picture")
    if ! cmp -s "$picture" "$source/docs/images/$name"; then
        echo "FAIL: docs/images/$name differs from the picture made now, $picture"
        status=1
    fi
done
[ $status -eq 0 ] && echo "PASSED: $(ls "$work" | wc -l) pictures as checked in"
exit $status
