      INTEGER FUNCTION IFIRST( N, X, T )
*     The first I with X( I ) above T, N + 1 when there is none: the
*     DO variable read after its loop, left by a jump or by the end.
      INTEGER            N
      DOUBLE PRECISION   X( N ), T
      INTEGER            I
      DO 10 I = 1, N
         IF( X( I ).GT.T ) GO TO 20
   10 CONTINUE
   20 IFIRST = I
      RETURN
      END
