      SUBROUTINE DSCALC( N, DA, DX, INCX, NZERO )
*     Scales N elements of DX, INCX apart, by DA and counts those that
*     become zero.
      INTEGER            INCX, N, NZERO
      DOUBLE PRECISION   DA
      DOUBLE PRECISION   DX( * )
      INTEGER            I
      NZERO = 0
      IF( N.LE.0 .OR. INCX.LE.0 ) RETURN
      DO 10 I = 1, N*INCX, INCX
         DX( I ) = DA*DX( I )
         IF( DX( I ).EQ.0.0D0 ) NZERO = NZERO + 1
   10 CONTINUE
      RETURN
      END
